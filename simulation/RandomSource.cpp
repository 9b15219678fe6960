/*
 * Overwrites the whole generator state from a seed, so equal seeds repeat equal draws.
 */
#include "RandomSource.h"

namespace {

constexpr std::uint32_t SeedMultiplier = 0x015A4E35U;

}  // namespace

void SeedRandom(RandomSource& random, std::uint32_t seed) {
  random.State = static_cast<std::uint32_t>(seed * SeedMultiplier + 1U);
}
