#pragma once

// The generation rule on bit planes (PlaneLayout.h), for PlaneGeneration.cpp
// alone. Written once over a vector of words, the same word of neighbouring
// columns in each lane, and compiled for each vector width with the
// attributes of PassWidths.h: 2 columns a vector on every x86-64 processor,
// 4 with AVX2, 8 with AVX-512. Each lane decides 64 cells of its column with
// bitwise logic alone: neighbour counts as 4-bit numbers, one bit plane per
// bit, and the comparisons as the borrow of a subtraction.

#include <immintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "DrawPasses.h"
#include "GenerationRule.h"
#include "PassWidths.h"
#include "PlaneGeneration.h"
#include "PlaneLayout.h"

namespace plane_passes {

using Word = std::uint64_t;
using Words2 = Word __attribute__((vector_size(16)));
using Words4 = Word __attribute__((vector_size(32)));
using Words8 = Word __attribute__((vector_size(64)));

constexpr Word Ones = ~Word{0};

// Each byte of x's lanes replaced by the number of its bits set, in plain
// arithmetic, for vectors that have no byte shuffle.
template <typename Words>
[[gnu::always_inline]] inline Words ByteCountsBySums(Words x) {
  x = x - ((x >> 1) & 0x5555'5555'5555'5555U);
  x = (x & 0x3333'3333'3333'3333U) + ((x >> 2) & 0x3333'3333'3333'3333U);
  return (x + (x >> 4)) & 0x0F0F'0F0F'0F0F'0F0FU;
}

// Bits set in the mask `select` deposited, in order, from the low bits of
// `bits`, one at a time.
[[gnu::always_inline]] inline Word DepositBits(Word bits, Word select) {
  Word deposited = 0;
  for (; select != 0; select &= select - 1, bits >>= 1) {
    deposited |= (bits & 1U) * (select & -select);
  }
  return deposited;
}

// The logic that each width does in fewer instructions than plain operators
// say: three-input functions (which AVX-512 does in one), byte counts and
// depositing bits.
struct BaselinePlanes {
  using Words = Words2;
  using Draws = rule_passes::BaselineWidth;

  [[gnu::always_inline]] static Words Xor3(Words a, Words b, Words c) {
    return a ^ b ^ c;
  }
  [[gnu::always_inline]] static Words Majority(Words a, Words b, Words c) {
    return (a & b) | (c & (a | b));
  }
  // The borrow out of a - b with borrow `in`: the majority of ~a, b, in.
  [[gnu::always_inline]] static Words Borrow(Words a, Words b, Words in) {
    return (b & in) | (~a & (b | in));
  }
  [[gnu::always_inline]] static Words ByteCounts(Words x) {
    return ByteCountsBySums(x);
  }
  [[gnu::always_inline]] static Word Deposit(Word bits, Word select) {
    return DepositBits(bits, select);
  }
};

struct Avx2Planes {
  using Words = Words4;
  using Draws = rule_passes::Avx2Width;

  [[TOLVANE_AVX2]] static Words Xor3(Words a, Words b, Words c) {
    return a ^ b ^ c;
  }
  [[TOLVANE_AVX2]] static Words Majority(Words a, Words b, Words c) {
    return (a & b) | (c & (a | b));
  }
  [[TOLVANE_AVX2]] static Words Borrow(Words a, Words b, Words in) {
    return (b & in) | (~a & (b | in));
  }
  // Each nibble looked up in a table of counts.
  [[TOLVANE_AVX2]] static Words ByteCounts(Words x) {
    const __m256i counts =
        _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1,
                         1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i low = _mm256_set1_epi8(0x0F);
    __m256i whole;
    std::memcpy(&whole, &x, sizeof x);
    const __m256i sum = _mm256_add_epi8(
        _mm256_shuffle_epi8(counts, _mm256_and_si256(whole, low)),
        _mm256_shuffle_epi8(
            counts, _mm256_and_si256(_mm256_srli_epi16(whole, 4), low)));
    Words result;
    std::memcpy(&result, &sum, sizeof sum);
    return result;
  }
  [[TOLVANE_AVX2]] static Word Deposit(Word bits, Word select) {
    return _pdep_u64(bits, select);
  }
};

struct Avx512Planes {
  using Words = Words8;
  using Draws = rule_passes::Avx512Width;

  template <int Table>
  [[TOLVANE_AVX512]] static Words Ternary(Words a, Words b, Words c) {
    __m512i x;
    __m512i y;
    __m512i z;
    std::memcpy(&x, &a, sizeof a);
    std::memcpy(&y, &b, sizeof b);
    std::memcpy(&z, &c, sizeof c);
    const __m512i result = _mm512_ternarylogic_epi64(x, y, z, Table);
    Words words;
    std::memcpy(&words, &result, sizeof result);
    return words;
  }
  // The tables give the result for each (a, b, c) at bit 4a + 2b + c.
  [[TOLVANE_AVX512]] static Words Xor3(Words a, Words b, Words c) {
    return Ternary<0x96>(a, b, c);
  }
  [[TOLVANE_AVX512]] static Words Majority(Words a, Words b, Words c) {
    return Ternary<0xE8>(a, b, c);
  }
  [[TOLVANE_AVX512]] static Words Borrow(Words a, Words b, Words in) {
    return Ternary<0x8E>(a, b, in);
  }
  [[TOLVANE_AVX512]] static Words ByteCounts(Words x) {
    // The same table in each 128-bit lane, which the shuffle looks up.
    const __m512i counts =
        _mm512_set4_epi32(0x0403'0302, 0x0302'0201, 0x0302'0201, 0x0201'0100);
    const __m512i low = _mm512_set1_epi8(0x0F);
    __m512i whole;
    std::memcpy(&whole, &x, sizeof x);
    const __m512i sum = _mm512_add_epi8(
        _mm512_shuffle_epi8(counts, _mm512_and_si512(whole, low)),
        _mm512_shuffle_epi8(
            counts, _mm512_and_si512(_mm512_srli_epi16(whole, 4), low)));
    Words result;
    std::memcpy(&result, &sum, sizeof sum);
    return result;
  }
  [[TOLVANE_AVX512]] static Word Deposit(Word bits, Word select) {
    return _pdep_u64(bits, select);
  }
};

template <typename Words>
[[gnu::always_inline]] inline Words Load(const Word* from) {
  Words words;
  std::memcpy(&words, from, sizeof words);
  return words;
}

template <typename Words>
[[gnu::always_inline]] inline void Store(Word* to, Words words) {
  std::memcpy(to, &words, sizeof words);
}

template <typename Words>
[[gnu::always_inline]] inline Words Same(Word value) {
  return Words{} + value;
}

// A number 0..3 in two planes.
template <typename Words>
struct Pair {
  Words Low;
  Words High;
};

// A number 0..15 in four planes, bit i in Bits[i].
template <typename Words>
struct Count {
  Words Bits[4];
};

// One group's sums along a row of words: each cell's own column with the
// columns on either side (Block), and the two columns alone (Sides).
template <typename Words>
struct RowSums {
  Pair<Words> Block;
  Pair<Words> Sides;
};

template <typename Width, typename Words = typename Width::Words>
[[gnu::always_inline]] inline RowSums<Words> SumRow(const Word* at) {
  const Words left = Load<Words>(at - 1);
  const Words centre = Load<Words>(at);
  const Words right = Load<Words>(at + 1);
  return {
      {Width::Xor3(left, centre, right), Width::Majority(left, centre, right)},
      {left ^ right, left & right}};
}

// The block sums of the cells one row up (y - 1) and one row down (y + 1),
// each word's end bit carried in from the words before and after. `upShift`
// brings the end bit of `before` to bit 0 (63, or LastBits - 1 when the
// column wraps), `downShift` bit 0 of `after` to the end (63, or LastBits - 1).
template <typename Words>
[[gnu::always_inline]] inline Pair<Words> Up(const Pair<Words>& own,
                                             const Pair<Words>& before,
                                             int upShift) {
  return {(own.Low << 1) | (before.Low >> upShift),
          (own.High << 1) | (before.High >> upShift)};
}
template <typename Words>
[[gnu::always_inline]] inline Pair<Words> Down(const Pair<Words>& own,
                                               const Pair<Words>& after,
                                               int downShift) {
  return {(own.Low >> 1) | (after.Low << downShift),
          (own.High >> 1) | (after.High << downShift)};
}

// u + d + s, at most 3 + 3 + 2 = 8.
template <typename Width, typename Words = typename Width::Words>
[[gnu::always_inline]] inline Count<Words> Add(const Pair<Words>& u,
                                               const Pair<Words>& d,
                                               const Pair<Words>& s) {
  const Words carry = Width::Majority(u.Low, d.Low, s.Low);
  const Words twos = Width::Xor3(u.High, d.High, s.High);
  const Words fours = Width::Majority(u.High, d.High, s.High);
  const Words twosCarry = twos & carry;
  return {{Width::Xor3(u.Low, d.Low, s.Low), twos ^ carry, fours ^ twosCarry,
           fours & twosCarry}};
}

// Where n < m: the borrow out of n - m.
template <typename Width, typename Words = typename Width::Words>
[[gnu::always_inline]] inline Words Below(const Count<Words>& n,
                                          const Count<Words>& m) {
  Words borrow = ~n.Bits[0] & m.Bits[0];
  for (int bit = 1; bit < 4; ++bit) {
    borrow = Width::Borrow(n.Bits[bit], m.Bits[bit], borrow);
  }
  return borrow;
}

// A threshold 0..15 as a count in every lane.
template <typename Words>
[[gnu::always_inline]] inline Count<Words> CountOf(int value) {
  Count<Words> count{};
  for (int bit = 0; bit < 4; ++bit) {
    count.Bits[bit] = Same<Words>(((value >> bit) & 1) != 0 ? Ones : 0);
  }
  return count;
}

// The rule's constants, as the lanes compare them.
template <typename Words>
struct Thresholds {
  Count<Words> ASurvivesWith;
  Count<Words> BDiesWith;
};

// Bits counted in byte lanes, a count per byte of each lane, as many steps
// as a byte holds; then moved on into plain totals.
template <typename Width, typename Words = typename Width::Words>
struct Tally {
  Words Births{};
  Words BornA{};
  Words Changed{};
  Words DiedA{};
  int Steps = 0;
  std::int64_t Totals[4] = {};

  static constexpr int MaxSteps = 255 / 8;

  [[gnu::always_inline]] void Count(Words births, Words bornA, Words changed,
                                    Words diedA) {
    Births += Width::ByteCounts(births);
    BornA += Width::ByteCounts(bornA);
    Changed += Width::ByteCounts(changed);
    DiedA += Width::ByteCounts(diedA);
    if (++Steps == MaxSteps) {
      Move();
    }
  }

  [[gnu::always_inline]] static std::int64_t Sum(Words bytes) {
    std::int64_t sum = 0;
    for (int lane = 0; lane < static_cast<int>(sizeof(Words) / 8); ++lane) {
      for (int byte = 0; byte < 8; ++byte) {
        sum += static_cast<std::int64_t>((bytes[lane] >> (8 * byte)) & 0xFFU);
      }
    }
    return sum;
  }

  [[gnu::always_inline]] void Move() {
    Totals[0] += Sum(Births);
    Totals[1] += Sum(BornA);
    Totals[2] += Sum(Changed);
    Totals[3] += Sum(DiedA);
    Births = BornA = Changed = DiedA = Words{};
    Steps = 0;
  }
};

// One row of words of a group of columns: the next states of its cells,
// their change bits and their births (as if every birth's draw succeeds),
// each kept to `keep` (the cells of the row, in the lanes of real columns).
template <typename Width, typename Words = typename Width::Words>
[[gnu::always_inline]] inline void DecideRow(
    LandPlanes& planes, int at, const RowSums<Words> (&a)[3],
    const RowSums<Words> (&b)[3], int upShift, int downShift, Words keep,
    const Thresholds<Words>& thresholds, Tally<Width>& tally) {
  const auto neighbours = [&](const RowSums<Words>(&sums)[3]) {
    return Add<Width>(Up(sums[1].Block, sums[0].Block, upShift),
                      Down(sums[1].Block, sums[2].Block, downShift),
                      sums[1].Sides);
  };
  const Count<Words> nA = neighbours(a);
  const Count<Words> nB = neighbours(b);
  const Words isA = Load<Words>(&planes.CurrentA[at]);
  const Words isB = Load<Words>(&planes.CurrentB[at]);
  const Words empty = ~(isA | isB);
  const Words nextA = ((empty & Below<Width>(nB, nA)) |
                       (isA & ~Below<Width>(nB, thresholds.ASurvivesWith))) &
                      keep;
  const Words nextB = ((empty & Below<Width>(nA, nB)) |
                       (isB & Below<Width>(nA, thresholds.BDiesWith))) &
                      keep;
  const Words changed = ((nextA ^ isA) | (nextB ^ isB)) & keep;
  const Words births = empty & (nextA | nextB);
  Store(&planes.NextA[at], nextA);
  Store(&planes.NextB[at], nextB);
  Store(&planes.Changed[at], changed);
  Store(&planes.Births[at], births);
  tally.Count(births, births & nextA, changed, isA & changed);
}

// The sums of a row of words of both groups.
template <typename Width, typename Words = typename Width::Words>
[[gnu::always_inline]] inline void SumRows(const LandPlanes& planes, int at,
                                           RowSums<Words>& a,
                                           RowSums<Words>& b) {
  a = SumRow<Width>(&planes.CurrentA[at]);
  b = SumRow<Width>(&planes.CurrentB[at]);
}

// Fills the next planes, Changed and Births as if every birth succeeds, and
// counts the births, deaths and changes. A group of columns goes down its
// rows of words with the sums of the row before, its own and the one after;
// the first row's before and the last row's after are the column's other
// end, which is the one place the seam in y costs anything.
template <typename Width, typename Words = typename Width::Words>
[[gnu::always_inline]] inline GenerationResult Decide(
    LandPlanes& planes, std::int32_t aSurvivesWith, std::int32_t bDiesWith) {
  constexpr int Lanes = sizeof(Words) / sizeof(Word);
  const PlaneLayout& layout = planes.Layout;
  const int last = layout.Words - 1;
  const int wrapShift = layout.LastBits - 1;
  const Thresholds<Words> thresholds{CountOf<Words>(aSurvivesWith),
                                     CountOf<Words>(bDiesWith)};
  Tally<Width> tally;
  for (int x = 0; x < layout.Width; x += Lanes) {
    Words lanes{};
    for (int lane = 0; lane < Lanes; ++lane) {
      lanes[lane] = x + lane < layout.Width ? Ones : 0;
    }
    RowSums<Words> a[3];
    RowSums<Words> b[3];
    SumRows<Width>(planes, layout.Index(x, last), a[0], b[0]);
    SumRows<Width>(planes, layout.Index(x, 0), a[1], b[1]);
    const RowSums<Words> firstA = a[1];
    const RowSums<Words> firstB = b[1];
    for (int word = 0; word < last; ++word) {
      SumRows<Width>(planes, layout.Index(x, word + 1), a[2], b[2]);
      DecideRow<Width>(planes, layout.Index(x, word), a, b,
                       word == 0 ? wrapShift : 63, 63, lanes, thresholds,
                       tally);
      a[0] = a[1];
      a[1] = a[2];
      b[0] = b[1];
      b[1] = b[2];
    }
    a[2] = firstA;
    b[2] = firstB;
    DecideRow<Width>(
        planes, layout.Index(x, last), a, b, last == 0 ? wrapShift : 63,
        wrapShift, lanes & Same<Words>(layout.Cells(last)), thresholds, tally);
  }
  tally.Move();
  GenerationResult result;
  const auto births = static_cast<std::int32_t>(tally.Totals[0]);
  const auto changed = static_cast<std::int32_t>(tally.Totals[2]);
  result.BornA = static_cast<std::int32_t>(tally.Totals[1]);
  result.BornB = births - result.BornA;
  result.DiedA = static_cast<std::int32_t>(tally.Totals[3]);
  result.DiedB = changed - births - result.DiedA;
  planes.ChangedCount = changed;
  return result;
}

// Each word of Births made the births it cancels: one draw per assumed
// birth, in scan order, the failures deposited on the births' bits. Returns
// the draws.
template <typename Width>
[[gnu::always_inline]] inline int CancelInScanOrder(LandPlanes& planes,
                                                    std::int32_t threshold,
                                                    int draws,
                                                    RandomSource& random) {
  std::uint64_t* failures = planes.Failures.data();
  rule_passes::MakeFailures<typename Width::Draws>(random, draws, threshold,
                                                   failures);
  const PlaneLayout& layout = planes.Layout;
  int drawn = 0;
  for (int x = 0; x < layout.Width; ++x) {
    for (int word = 0; word < layout.Words; ++word) {
      // Without a branch for words with no births: they are too many to
      // guess.
      Word& births = planes.Births[layout.Index(x, word)];
      const Word cancelled =
          Width::Deposit(rule_passes::FailuresFrom(failures, drawn), births);
      drawn += std::popcount(births);
      births = cancelled;
    }
  }
  SkipRandom(random, static_cast<std::uint32_t>(draws));
  return drawn;
}

// Births whose draws fail cancelled: their cells emptied, their change bits
// cleared, their births taken off the tally. For 0 <= threshold <
// BirthChances. The draws are made in scan order one word at a time; the
// births they cancel are then taken off a vector at a time.
template <typename Width, typename Words = typename Width::Words>
[[gnu::always_inline]] inline void DrawForBirths(LandPlanes& planes,
                                                 std::int32_t threshold,
                                                 RandomSource& random,
                                                 GenerationResult& tally) {
  constexpr int Lanes = sizeof(Words) / sizeof(Word);
  tally.Draws = CancelInScanOrder<Width>(planes, threshold,
                                         tally.BornA + tally.BornB, random);
  const PlaneLayout& layout = planes.Layout;
  Tally<Width> failed;
  for (int word = 0; word < layout.Words; ++word) {
    for (int x = 0; x < layout.Width; x += Lanes) {
      const int at = layout.Index(x, word);
      const Words cancelled = Load<Words>(&planes.Births[at]);
      const Words nextA = Load<Words>(&planes.NextA[at]);
      failed.Count(cancelled, cancelled & nextA, Words{}, Words{});
      Store(&planes.NextA[at], nextA & ~cancelled);
      Store(&planes.NextB[at], Load<Words>(&planes.NextB[at]) & ~cancelled);
      Store(&planes.Changed[at], Load<Words>(&planes.Changed[at]) & ~cancelled);
    }
  }
  failed.Move();
  const auto failedAll = static_cast<std::int32_t>(failed.Totals[0]);
  const auto failedA = static_cast<std::int32_t>(failed.Totals[1]);
  tally.BornA -= failedA;
  tally.BornB -= failedAll - failedA;
  planes.ChangedCount -= failedAll;
}

// The whole generation on the vectors of `Width`.
template <typename Width>
[[gnu::always_inline]] inline GenerationResult Generation(
    LandPlanes& planes, const PlaneRule& rule, RandomSource& random) {
  GenerationResult tally =
      Decide<Width>(planes, rule.ASurvivesWith, rule.BDiesWith);
  if (rule.BirthThreshold >= BirthChances) {
    // Every birth succeeds: its draw only moves the source on.
    tally.Draws = tally.BornA + tally.BornB;
    SkipRandom(random, static_cast<std::uint32_t>(tally.Draws));
  } else {
    DrawForBirths<Width>(planes, rule.BirthThreshold, random, tally);
  }
  FillSeams(planes.Layout, planes.NextA, planes.NextB);
  return tally;
}

}  // namespace plane_passes
