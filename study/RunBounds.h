#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "Numbers.h"
#include "RunPlan.h"

// The bounds within which the commands read a run's numbers.

// The seeds are calendar seconds as the window's 32-bit clock gives them.
inline constexpr std::int64_t MostSeed =
    std::numeric_limits<std::uint32_t>::max();
inline constexpr std::int64_t MostGenerations =
    std::numeric_limits<std::int64_t>::max();

// --generations: how many after the start, so that the last generation
// stays countable however late the start is.
inline std::int64_t ParseGenerations(const std::string& text,
                                     const RunPlan& start) {
  return ParseWhole(text, "--generations", 0,
                    MostGenerations - FirstGeneration(start));
}

// --every N: a step of N generations, N >= 1.
inline std::int64_t ParseEvery(const std::string& text) {
  return ParseWhole(text, "--every", 1, MostGenerations);
}
