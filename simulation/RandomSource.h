#pragma once

#include <cstdint>

// The one pseudo-random generator of the process: a 64-bit linear
// congruential generator. The program seeds it with 1 at start-up; the random
// set-up re-seeds it from the clock and the generation rule draws from it.
struct RandomSource {
  static constexpr std::uint64_t StepMultiplier = 0x0000015A00004E35ULL;
  static constexpr std::uint64_t StepIncrement = 1;

  std::uint64_t State = 0;
};

// Lower word = seed advanced once by the 32-bit seeding step, upper word = 0.
void SeedRandom(RandomSource& random, std::uint32_t seed);

// Advances the state by one 64-bit step; returns bits 32..62 of the new state,
// in 0..2'147'483'647.
inline std::int32_t NextRandom(RandomSource& random) {
  random.State =
      random.State * RandomSource::StepMultiplier + RandomSource::StepIncrement;
  return static_cast<std::int32_t>((random.State >> 32) & 0x7FFFFFFFU);
}

// 0 without touching the state when n == 0, else NextRandom() % n (signed
// remainder; in 0..n-1 for the positive n that callers use).
inline std::int32_t RandomBelow(RandomSource& random, std::int32_t n) {
  return n == 0 ? 0 : NextRandom(random) % n;
}

// Leaves the state exactly as `count` calls of NextRandom would, in O(log
// count) steps: for callers that need the draws made but not their values.
void SkipRandom(RandomSource& random, std::uint32_t count);
