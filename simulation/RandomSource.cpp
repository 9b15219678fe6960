#include "RandomSource.h"

namespace {

constexpr std::uint32_t SeedMultiplier = 0x015A4E35U;

}  // namespace

void SeedRandom(RandomSource& random, std::uint32_t seed) {
  random.State = static_cast<std::uint32_t>(seed * SeedMultiplier + 1U);
}

void SkipRandom(RandomSource& random, std::uint32_t count) {
  std::uint64_t multiplier = RandomSource::StepMultiplier;
  std::uint64_t increment = RandomSource::StepIncrement;
  std::uint64_t totalMultiplier = 1;
  std::uint64_t totalIncrement = 0;
  for (; count != 0; count >>= 1) {
    if ((count & 1U) != 0) {
      totalMultiplier *= multiplier;
      totalIncrement = totalIncrement * multiplier + increment;
    }
    increment *= multiplier + 1;
    multiplier *= multiplier;
  }
  random.State = random.State * totalMultiplier + totalIncrement;
}
