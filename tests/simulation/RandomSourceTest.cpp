/*
 * Pins the random source to exact numbers, so that a run with a given seed can be repeated.
 * Seeding computes a 32-bit state from the seed, NextRandom steps it, RandomBelow reduces a draw
 * to a range, and SkipRandom must land on the state that the same number of single draws would
 * reach.
 */
#include "RandomSource.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::array<std::int32_t, 6> FirstDrawsAfterSeedOne = {
    1'410'184'549, 672'584'604, 1'915'668'986,
    576'821'944,   167'078'712, 174'053'283};

RandomSource SeededWithOne() {
  RandomSource random;
  SeedRandom(random, 1);
  return random;
}

TEST(RandomSource, SeedOneLeavesTheStartUpState) {
  EXPECT_EQ(SeededWithOne().State, 0x015A4E36U);
}

TEST(RandomSource, SeedingUsesOnlyTheLowerWord) {
  RandomSource random;
  // Every bit is set beforehand, so anything of the old state that survives the seeding makes the
  // comparison fail.
  random.State = 0xFFFF'FFFF'FFFF'FFFFULL;
  SeedRandom(random, 0xFFFF'FFFFU);
  EXPECT_EQ(random.State, (0xFFFF'FFFFULL * 22'695'477ULL + 1) % (1ULL << 32));
}

TEST(RandomSource, FirstSixDrawsAfterSeedOne) {
  RandomSource random = SeededWithOne();
  for (const std::int32_t expected : FirstDrawsAfterSeedOne) {
    EXPECT_EQ(NextRandom(random), expected);
  }
}

TEST(RandomSource, RandomBelowIsTheDrawModuloN) {
  // The first draw, 1,410,184,549, leaves 9 when divided by 10 and 1 when divided by 3.
  constexpr std::array<std::int32_t, 6> ModuloTen = {9, 4, 6, 4, 2, 3};
  constexpr std::array<std::int32_t, 6> ModuloThree = {1, 0, 2, 1, 0, 0};
  RandomSource tens = SeededWithOne();
  RandomSource threes = SeededWithOne();
  for (std::size_t i = 0; i < ModuloTen.size(); ++i) {
    EXPECT_EQ(RandomBelow(tens, 10), ModuloTen[i]) << "draw " << i;
    EXPECT_EQ(RandomBelow(threes, 3), ModuloThree[i]) << "draw " << i;
  }
}

// A range of zero would mean dividing by zero; the answer is 0 and no draw is used up.
TEST(RandomSource, RandomBelowZeroLeavesTheStateAlone) {
  RandomSource random = SeededWithOne();
  EXPECT_EQ(RandomBelow(random, 0), 0);
  EXPECT_EQ(random.State, 0x015A4E36U);
  EXPECT_EQ(NextRandom(random), FirstDrawsAfterSeedOne[0]);
}

TEST(RandomSource, SkipEqualsThatManyDraws) {
  // A count of 0 must leave the state as it is.
  for (const std::uint32_t count : {0U, 1U, 2U, 3U, 7U, 1000U, 10000U}) {
    RandomSource skipped = SeededWithOne();
    RandomSource drawn = SeededWithOne();
    SkipRandom(skipped, count);
    for (std::uint32_t i = 0; i < count; ++i) {
      NextRandom(drawn);
    }
    EXPECT_EQ(skipped.State, drawn.State) << count << " draws";
  }
}

}  // namespace
