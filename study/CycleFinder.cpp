/*
 * Looks for a repeated land by comparing each generation with a sparse list of saved ones, then
 * replays from a saved one to find where the repeating began. Observe has to be called after every
 * generation, as it counts the distance itself. FirstRepeat depends on the match Observe left in
 * matched_.
 */
#include "CycleFinder.h"

#include "Advance.h"

void CycleFinder::Restart(const RunState& run) {
  replay_ = run;
  saved_.clear();
  distance_ = 0;
  nextSave_ = 1;
  Save(run);
}

void CycleFinder::Save(const RunState& run) {
  saved_.push_back({.CellsA = run.TheLand.Planes.CurrentA,
                    .CellsB = run.TheLand.Planes.CurrentB,
                    .PopulationA = run.TheLand.PopulationA,
                    .PopulationB = run.TheLand.PopulationB,
                    .Generation = run.Generation});
}

std::optional<std::int64_t> CycleFinder::Observe(const RunState& run,
                                                 bool chanceFree) {
  if (!chanceFree) {
    // The land chance has just made is itself the new stretch's start.
    Restart(run);
    return std::nullopt;
  }
  distance_ += 1;
  const Land& land = run.TheLand;
  for (std::size_t i = 0; i < saved_.size(); ++i) {
    const Saved& saved = saved_[i];
    // The counts first: most lands differ in them already.
    if (land.PopulationA == saved.PopulationA &&
        land.PopulationB == saved.PopulationB &&
        land.Planes.CurrentA == saved.CellsA &&
        land.Planes.CurrentB == saved.CellsB) {
      matched_ = i;
      return run.Generation - saved.Generation;
    }
  }
  // Saving comes after the comparison, or the land would match itself with period 0.
  if (distance_ == nextSave_) {
    Save(run);
    nextSave_ = 2 * nextSave_ + 1;
  }
  return std::nullopt;
}

std::int64_t CycleFinder::FirstRepeat(std::int64_t period) const {
  // The land saved before the matched one is from before the cycle, or it
  // would have matched first: the cycle starts after it.
  const Saved& from = saved_[matched_ > 0 ? matched_ - 1 : 0];
  RunState behind = replay_;
  behind.TheLand.Planes.CurrentA = from.CellsA;
  behind.TheLand.Planes.CurrentB = from.CellsB;
  behind.TheLand.PopulationA = from.PopulationA;
  behind.TheLand.PopulationB = from.PopulationB;
  behind.Generation = from.Generation;
  RunState ahead = behind;
  // With `ahead` one period in front, both then step together until they agree: for a cycle from
  // generation 5 with period 3, they stop at 5 and 8.
  for (std::int64_t done = 0; done < period; ++done) {
    Advance(ahead);
  }
  while (!SameCells(ahead.TheLand, behind.TheLand)) {
    Advance(behind);
    Advance(ahead);
  }
  return ahead.Generation;
}
