#include "CycleFinder.h"

#include "Step.h"

void CycleFinder::Restart(const RunState& run) {
  stretchStart_ = run;
  Save(run.TheLand);
  power_ = 1;
  distance_ = 0;
}

void CycleFinder::Save(const Land& land) {
  saved_ = land.Current;
  savedA_ = land.PopulationA;
  savedB_ = land.PopulationB;
}

std::optional<std::int64_t> CycleFinder::Step(const RunState& run,
                                              bool chanceFree) {
  if (!chanceFree) {
    Restart(run);
    return std::nullopt;
  }
  distance_ += 1;
  const Land& land = run.TheLand;
  // The counts first: most lands differ in them already.
  if (land.PopulationA == savedA_ && land.PopulationB == savedB_ &&
      land.Current == saved_) {
    return distance_;
  }
  if (distance_ == power_) {
    Save(land);
    power_ *= 2;
    distance_ = 0;
  }
  return std::nullopt;
}

std::int64_t CycleFinder::FirstRepeat(std::int64_t period) const {
  RunState behind = stretchStart_;
  RunState ahead = stretchStart_;
  for (std::int64_t done = 0; done < period; ++done) {
    Advance(ahead);
  }
  while (ahead.TheLand.Current != behind.TheLand.Current) {
    Advance(behind);
    Advance(ahead);
  }
  return ahead.Generation;
}
