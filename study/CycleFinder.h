#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Land.h"
#include "RunPlan.h"

// Finds a run's land coming back to a land it had some generations before,
// along a stretch of generations each decided without chance: from there on
// it repeats forever, as the same land makes the same generation.
//
// Brent's method, keeping every land it saves: a land is saved at the
// stretch's start and 1, 3, 7, ... 2^k - 1 generations after it, and every
// generation's land is compared with each saved one, cell by cell where the
// populations agree. A land from before the cycle never comes back, and a
// land in the cycle comes back first after exactly the smallest period, so
// the first match gives that period, once the first land saved in the
// cycle is a period behind: before twice the cycle's start plus a period.
// The saved lands number at most one more than the bits of the stretch's
// length.
class CycleFinder {
 public:
  // From the run as it starts.
  explicit CycleFinder(const RunState& run) { Restart(run); }

  // After every generation: whether chance took part in it. The period,
  // once the run's land is one it had that many generations before, every
  // generation since decided without chance.
  std::optional<std::int64_t> Observe(const RunState& run, bool chanceFree);

  // Once Observe has given `period`: the first generation whose land equals
  // the land `period` generations earlier, replayed from the last land
  // saved before the cycle.
  std::int64_t FirstRepeat(std::int64_t period) const;

 private:
  struct Saved {
    // The land's current planes: equal planes are equal cells (SameCells).
    Plane CellsA{};
    Plane CellsB{};
    std::int32_t PopulationA = 0;
    std::int32_t PopulationB = 0;
    std::int64_t Generation = 0;
  };

  void Restart(const RunState& run);
  void Save(const RunState& run);

  RunState replay_;  // the run's random source and threshold, for replays
  std::vector<Saved> saved_;
  std::int64_t distance_ = 0;  // generations since the stretch's start
  std::int64_t nextSave_ = 1;  // the distance of the next land saved
  std::size_t matched_ = 0;    // the saved land the period was found by
};

// Whether chance takes no part in any generation at the land's threshold:
// every birth drawn for succeeds, or none does.
inline bool ChanceFreeThreshold(const Land& land) {
  return land.BirthThreshold == 0 || land.BirthThreshold == BirthChances;
}

// Whether chance took no part in a generation that made `draws`.
inline bool ChanceFree(const Land& land, int draws) {
  return ChanceFreeThreshold(land) || draws == 0;
}
