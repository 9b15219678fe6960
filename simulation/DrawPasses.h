#pragma once

// The draws of the births, for the rule's passes alone (PlanePasses.h),
// written once and compiled for each vector width as those passes are.
//
// A draw fails when RandomBelow(BirthChances) >= the birth threshold. The
// draws do not depend on the cells they decide, only on how many there are,
// so they are made first, eight generator states a vector, as a stream of
// failure bits in draw order. The births are in scan order too: each word of
// birth bits takes the next so many failure bits, deposited on its set bits,
// as the word of births cancelled. The generator's own step, which makes the
// draws one after another, thus runs as eight independent chains.

#include <bit>
#include <cstdint>
#include <cstring>

#include "Land.h"
#include "PassWidths.h"
#include "RandomSource.h"

namespace rule_passes {

// x % BirthChances for 0 <= x < 2^32 is floor(F(x) * BirthChances / 2^64),
// F(x) = x * FractionStep mod 2^64: the fraction of x / BirthChances, in 64
// bits, exact for every such x (Lemire, Kaser and Kurz, "Faster remainder by
// direct computation", 2019). So x % BirthChances >= threshold exactly when
// F(x) >= FailureFrom(threshold), the least F that gives threshold:
// ceil(threshold * 2^64 / BirthChances). One multiply and one comparison.
constexpr auto Chances = static_cast<std::uint64_t>(BirthChances);
// 2^64 = Chances * Quotient + Remainder.
constexpr std::uint64_t Quotient = UINT64_MAX / Chances;
constexpr std::uint64_t Remainder = UINT64_MAX % Chances + 1;
static_assert(Remainder < Chances, "the chances are no power of two");
constexpr std::uint64_t FractionStep = Quotient + 1;

// For 0 <= threshold < BirthChances.
constexpr std::uint64_t FailureFrom(std::int32_t threshold) {
  const auto t = static_cast<std::uint64_t>(threshold);
  return t * Quotient + (t * Remainder + Chances - 1) / Chances;
}

constexpr bool DrawFails(std::int64_t draw, std::int32_t threshold) {
  return static_cast<std::uint64_t>(draw) * FractionStep >=
         FailureFrom(threshold);
}

constexpr bool AgreesWithRemainders(std::int64_t from, std::int64_t count) {
  for (std::int32_t threshold = 0; threshold < BirthChances; ++threshold) {
    for (std::int64_t draw = from; draw < from + count; ++draw) {
      if (DrawFails(draw, threshold) != (draw % BirthChances >= threshold)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(AgreesWithRemainders(0, 2000) &&
                  AgreesWithRemainders(0x7FFF'FFFF - 1999, 2000) &&
                  AgreesWithRemainders(0x4000'0000 - 1000, 2000),
              "the failure test is the remainder's");

// The jumps from the state before a word of draws to the state that makes
// each of its draws.
struct WordJumps {
  std::uint64_t Multipliers[64];
  std::uint64_t Increments[64];
};

constexpr WordJumps JumpsToEachDraw() {
  WordJumps jumps{};
  for (int draw = 0; draw < 64; ++draw) {
    const RandomJump jump = JumpOf(draw + 1);
    jumps.Multipliers[draw] = jump.Multiplier;
    jumps.Increments[draw] = jump.Increment;
  }
  return jumps;
}

// Fills failures[0..] with the failure bits of `draws` draws from `random`,
// bit i % 64 of word i / 64 for draw i, and two words of zeros after them.
// Leaves `random` alone.
template <typename Width>
[[gnu::always_inline]] inline void MakeFailures(const RandomSource& random,
                                                int draws,
                                                std::int32_t threshold,
                                                std::uint64_t* failures) {
  using States = typename Width::States;
  using StateFlags = typename Width::StateFlags;
  // Eight chains, as many as the registers hold, each a vector of states;
  // a round takes each one step on.
  constexpr int Lanes = sizeof(States) / sizeof(std::uint64_t);
  constexpr int Chains = 8;
  constexpr int PerRound = Lanes * Chains;
  constexpr int RoundsPerWord = 64 / PerRound;
  static constexpr WordJumps ToEachDraw = JumpsToEachDraw();
  constexpr RandomJump ToNextRound = JumpOf(PerRound);
  constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;
  const StateFlags succeedBelow =
      StateFlags{} + static_cast<std::int64_t>(FailureFrom(threshold) ^ TopBit);
  // Lane `lane` of chain `chain` makes draw Lanes * chain + lane of a round.
  States states[Chains];
  for (int chain = 0; chain < Chains; ++chain) {
    States multipliers;
    States increments;
    std::memcpy(&multipliers, &ToEachDraw.Multipliers[Lanes * chain],
                sizeof multipliers);
    std::memcpy(&increments, &ToEachDraw.Increments[Lanes * chain],
                sizeof increments);
    states[chain] = random.State * multipliers + increments;
  }
  int word = 0;
  for (; 64 * word < draws; ++word) {
    std::uint64_t failed = 0;
    for (int round = 0; round < RoundsPerWord; ++round) {
      for (int chain = 0; chain < Chains; ++chain) {
        // NextRandom's value, bits 32..62 of the state.
        const States value = (states[chain] >> 32) & 0x7FFF'FFFFU;
        // Compared as signed numbers, with the top bit flipped on both
        // sides, by the one comparison that every width's vectors make.
        const auto fraction =
            reinterpret_cast<StateFlags>((value * FractionStep) ^ TopBit);
        failed |=
            (~Width::StateMask(succeedBelow > fraction) & ((1U << Lanes) - 1))
            << (PerRound * round + Lanes * chain);
        states[chain] =
            states[chain] * ToNextRound.Multiplier + ToNextRound.Increment;
      }
    }
    failures[word] = failed;
  }
  failures[word] = 0;
  failures[word + 1] = 0;
}

// The 64 failure bits from draw `at` on.
[[gnu::always_inline]] inline std::uint64_t FailuresFrom(
    const std::uint64_t* failures, int at) {
  const int word = at / 64;
  const int bit = at % 64;
  // In two shifts, as a shift by 64 is undefined.
  return (failures[word] >> bit) | ((failures[word + 1] << 1) << (63 - bit));
}

}  // namespace rule_passes
