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

// The value a state gives: its bits 32..62, in 0..2'147'483'647.
constexpr std::int32_t ValueOfState(std::uint64_t state) {
  return static_cast<std::int32_t>((state >> 32) & 0x7FFFFFFFU);
}

// Advances the state by one 64-bit step; returns the new state's value.
inline std::int32_t NextRandom(RandomSource& random) {
  random.State =
      random.State * RandomSource::StepMultiplier + RandomSource::StepIncrement;
  return ValueOfState(random.State);
}

// 0 without touching the state when n == 0, else NextRandom() % n (signed
// remainder; in 0..n-1 for the positive n that callers use).
inline std::int32_t RandomBelow(RandomSource& random, std::int32_t n) {
  return n == 0 ? 0 : NextRandom(random) % n;
}

// The map state -> Multiplier * state + Increment that `count` calls of
// NextRandom make of the state, found in O(log count) steps.
struct RandomJump {
  std::uint64_t Multiplier = 1;
  std::uint64_t Increment = 0;
};

constexpr RandomJump JumpOf(std::uint64_t count) {
  std::uint64_t multiplier = RandomSource::StepMultiplier;
  std::uint64_t increment = RandomSource::StepIncrement;
  RandomJump total;
  for (; count != 0; count >>= 1) {
    if ((count & 1U) != 0) {
      total.Multiplier *= multiplier;
      total.Increment = total.Increment * multiplier + increment;
    }
    increment *= multiplier + 1;
    multiplier *= multiplier;
  }
  return total;
}

// Leaves the state exactly as `count` calls of NextRandom would: for callers
// that need the draws made but not their values.
inline void SkipRandom(RandomSource& random, std::uint32_t count) {
  const RandomJump jump = JumpOf(count);
  random.State = random.State * jump.Multiplier + jump.Increment;
}
