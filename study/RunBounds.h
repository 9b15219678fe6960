#pragma once

#include <cstdint>
#include <limits>

#include "CellState.h"
#include "Land.h"

// The bounds of a plan's numbers, inclusive: the engine checks a plan
// against them (PlanSpec.h), and a front end that reads text reads them
// here to say a range.

// The seeds are calendar seconds as the window's 32-bit clock gives them.
inline constexpr std::int64_t MostSeed =
    std::numeric_limits<std::uint32_t>::max();
inline constexpr std::int64_t MostGenerations =
    std::numeric_limits<std::int64_t>::max();
// The randomness slider's positions, 0..MostSlider.
inline constexpr std::int64_t MostSlider = BirthChances;
// A mix's percentages, each and both together.
inline constexpr std::int64_t MostPercent = 100;
// A land's sides, each LeastSide..MostSide; a click's X and Y lie inside
// its land, each at most MostSide - 1.
inline constexpr std::int64_t LeastSide = LeastLandSide;
inline constexpr std::int64_t MostSide = MostLandSide;
// Each of the rule's thresholds, 0..MostThreshold.
inline constexpr std::int64_t MostThreshold = MostRuleThreshold;
inline constexpr std::int64_t LeastJobs = 1;
inline constexpr std::int64_t MostJobs = 4096;
inline constexpr std::int64_t LeastEvery = 1;
// The log rule's points per decade of step generations.
inline constexpr std::int64_t LeastPerDecade = 1;
inline constexpr std::int64_t MostPerDecade = 1000;
inline constexpr std::int64_t MostShards = 1000000;

// The most generations a run may make after starting at `first` (>= 0), so
// that its last generation stays countable however late the start is.
constexpr std::int64_t MostGenerationsAfter(std::int64_t first) {
  return MostGenerations - first;
}
