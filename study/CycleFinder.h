#pragma once

#include <cstdint>
#include <optional>

#include "Land.h"
#include "RunPlan.h"

// Finds a run's land coming back to a land it had some generations before,
// along a stretch of generations each decided without chance: from there on
// it repeats forever, as the same land makes the same generation. Brent's
// method: one saved land, compared cell by cell after every generation,
// saved anew each time the distance to it reaches a power of two; it finds
// the smallest period, after at most about three periods past the cycle's
// start.
class CycleFinder {
 public:
  // From the run as it starts.
  explicit CycleFinder(const RunState& run) { Restart(run); }

  // After every generation: whether chance took part in it. The period,
  // once the run's land is one it had that many generations before, every
  // generation since decided without chance.
  std::optional<std::int64_t> Step(const RunState& run, bool chanceFree);

  // The first generation whose land equals the land `period` generations
  // earlier, along the stretch: replayed from its start.
  std::int64_t FirstRepeat(std::int64_t period) const;

 private:
  void Restart(const RunState& run);
  void Save(const Land& land);

  RunState stretchStart_;
  Land::Layer saved_{};
  std::int32_t savedA_ = 0;
  std::int32_t savedB_ = 0;
  std::int64_t power_ = 1;
  std::int64_t distance_ = 0;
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
