#pragma once

// The generation rule's vector passes, for GenerationRule.cpp alone. They are
// written once, as GCC's vector extension over a vector of cells at a time,
// and compiled for each width of PassWidths.h: for the baseline vectors of
// every x86-64 processor and for the wider ones of processors that have
// them. All give the same result bit for bit.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "GenerationRule.h"
#include "PassWidths.h"

namespace rule_passes {

constexpr int GroupBShift = 4;
constexpr Byte GroupAMask = (1U << GroupBShift) - 1;

static_assert(9 * (1 << GroupBShift) < 256,
              "a 3x3 block of weights must fit in a byte");
static_assert(EmptyCell == 0 && (GroupACell & GroupBCell) == 0,
              "a cell's bits say which group it holds");

// A cell's neighbour sum is the sum of the 3x3 weights around it minus its
// own. In scan order column x +- 1 is CellIndex +- LandSize and row y +- 1 is
// CellIndex +- 1, except at the top and bottom rows, whose sums are redone
// apart.
struct Workspace {
  // Weights of columns -1..LandSize (wrapped), column c at (c + 1) * LandSize:
  // A = 1 and B = 16, so that one byte sum holds both groups' counts.
  alignas(64) Byte Weights[(LandSize + 2) * LandSize];
  // RowSums[1 + CellIndex(x, y)]: the weights of (x - 1..x + 1, y), with a
  // spare byte at either end.
  alignas(64) Byte RowSums[CellCount + 2];
  // BlockSums[CellIndex(x, y)]: the weights of the 3x3 block around (x, y).
  alignas(64) Byte BlockSums[CellCount];
  // Cells born if their draw succeeds, as Land::Changed holds changes.
  std::uint64_t Births[ChangeWords];
  // The births' draws that fail, in draw order (see DrawPasses.h).
  std::uint64_t Failures[ChangeWords + 2];
};

template <typename Lanes>
[[gnu::always_inline]] inline Lanes Load(const Byte* from) {
  Lanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

// a - b lane by lane, wrapping as bytes do (signed lanes may not overflow).
template <typename Width, typename Lanes = typename Width::Lanes>
[[gnu::always_inline]] inline Lanes WrappingDifference(Lanes a, Lanes b) {
  using Unsigned = typename Width::Unsigned;
  return reinterpret_cast<Lanes>(reinterpret_cast<Unsigned>(a) -
                                 reinterpret_cast<Unsigned>(b));
}

template <typename Lanes>
[[gnu::always_inline]] inline Lanes Same(int value) {
  return Lanes{} + static_cast<signed char>(value);
}

[[gnu::always_inline]] inline Byte Weight(Byte state) {
  return static_cast<Byte>((state & 1U) | ((state & 2U) << (GroupBShift - 1)));
}

// The next state of each lane's cell from its state and its neighbour sum:
//   Empty:  strict majority of A (B) -> A (B), as if the birth succeeds;
//           a tie stays Empty.
//   GroupA: survives with GroupASurvivesWithB or more B neighbours.
//   GroupB: dies with GroupBDiesWithA or more A neighbours.
template <typename Width, typename Lanes = typename Width::Lanes>
[[gnu::always_inline]] inline Lanes DecideLanes(Lanes state, Lanes sum) {
  const auto same = Same<Lanes>;
  const auto greater = Width::Greater;
  const auto equal = Width::Equal;
  const Lanes groupA = sum & same(GroupAMask);
  const Lanes groupB = (sum >> GroupBShift) & same(GroupAMask);
  const Lanes born = (greater(groupA, groupB) & same(GroupACell)) |
                     (greater(groupB, groupA) & same(GroupBCell));
  const Lanes fromA =
      greater(groupB, same(GroupASurvivesWithB - 1)) & same(GroupACell);
  const Lanes fromB = greater(same(GroupBDiesWithA), groupA) & same(GroupBCell);
  const Lanes empty = equal(state, same(EmptyCell));
  const Lanes groupACell = equal(state, same(GroupACell));
  return (empty & born) | (groupACell & fromA) |
         (~(empty | groupACell) & fromB);
}

// Births and deaths counted in byte lanes, each lane summing the bits its
// cells gained (or lost): the rule never turns a person straight into one of
// the other group (a person only dies, and only empty land is born on), so
// the bits that a cell gained are a birth into its new state and the bits it
// lost a death out of its old one. A and B have a bit each, so a lane of all
// the bits gained, beside a lane of the A bits alone, counts both groups.
template <typename Lanes>
struct TallyLanes {
  Lanes BornA{};
  Lanes Born{};
  Lanes DiedA{};
  Lanes Died{};

  // A lane counts at most GroupBCell a step and holds at most 127.
  static constexpr int MaxSteps = 127 / GroupBCell;

  [[gnu::always_inline]] void Count(Lanes was, Lanes now) {
    const Lanes gained = now & ~was;
    const Lanes lost = was & ~now;
    BornA += gained & Same<Lanes>(GroupACell);
    Born += gained;
    DiedA += lost & Same<Lanes>(GroupACell);
    Died += lost;
  }

  [[gnu::always_inline]] void MoveTo(GenerationResult& tally) {
    for (int lane = 0; lane < static_cast<int>(sizeof(Lanes)); ++lane) {
      tally.BornA += BornA[lane];
      tally.BornB += (Born[lane] - BornA[lane]) / GroupBCell;
      tally.DiedA += DiedA[lane];
      tally.DiedB += (Died[lane] - DiedA[lane]) / GroupBCell;
    }
    *this = {};
  }
};

[[gnu::always_inline]] inline void SumBlocks(const Land::Layer& current,
                                             Workspace& work) {
  Byte* weights = work.Weights;
  for (int i = 0; i < CellCount; ++i) {
    weights[LandSize + i] = Weight(current[i]);
  }
  std::memcpy(weights, weights + CellCount, LandSize);
  std::memcpy(weights + CellCount + LandSize, weights + LandSize, LandSize);

  Byte* rows = work.RowSums;
  rows[0] = 0;
  rows[CellCount + 1] = 0;
  for (int i = 0; i < CellCount; ++i) {
    rows[1 + i] = static_cast<Byte>(weights[i] + weights[i + LandSize] +
                                    weights[i + 2 * LandSize]);
  }

  Byte* blocks = work.BlockSums;
  for (int i = 0; i < CellCount; ++i) {
    blocks[i] = static_cast<Byte>(rows[i] + rows[i + 1] + rows[i + 2]);
  }
  constexpr int Last = LandSize - 1;
  for (int x = 0; x < LandSize; ++x) {
    const Byte* column = rows + 1 + CellIndex(x, 0);
    blocks[CellIndex(x, 0)] =
        static_cast<Byte>(column[Last] + column[0] + column[1]);
    blocks[CellIndex(x, Last)] =
        static_cast<Byte>(column[Last - 1] + column[Last] + column[0]);
  }
}

// One vector of cells from `at`: writes their next states, counts the lanes
// from `first` on, and sets `changed` and `births` to their change and birth
// masks.
template <typename Width, typename Lanes = typename Width::Lanes>
[[gnu::always_inline]] inline void DecideStep(Land& land, const Workspace& work,
                                              int at, int first,
                                              TallyLanes<Lanes>& tally,
                                              std::uint64_t& changed,
                                              std::uint64_t& births) {
  const Lanes was = Load<Lanes>(&land.Current[at]);
  const Lanes now = DecideLanes<Width>(
      was,
      WrappingDifference<Width>(Load<Lanes>(&work.BlockSums[at]),
                                Load<Lanes>(&work.Weights[LandSize + at])));
  std::memcpy(&land.Next[at], &now, sizeof now);
  Lanes counted = now;
  for (int lane = 0; lane < first; ++lane) {
    counted[lane] = was[lane];
  }
  tally.Count(was, counted);
  const Lanes same = Width::Equal(counted, was);
  changed = Width::Mask(~same);
  births = Width::Mask(~same & Width::Equal(was, Same<Lanes>(EmptyCell)));
}

// Fills the next layer as if every birth succeeds, sets the change masks of
// the land and the birth masks of `work`, and counts the births and deaths.
template <typename Width, typename Lanes = typename Width::Lanes>
[[gnu::always_inline]] inline GenerationResult Decide(Land& land,
                                                      Workspace& work) {
  constexpr int LaneCount = sizeof(Lanes);
  constexpr int StepsPerWord = 64 / LaneCount;
  constexpr int WordsPerTally = TallyLanes<Lanes>::MaxSteps / StepsPerWord;
  GenerationResult tally;
  TallyLanes<Lanes> lanes;
  constexpr int Whole = CellCount / 64;
  for (int word = 0; word < Whole; ++word) {
    std::uint64_t changed = 0;
    std::uint64_t births = 0;
    for (int step = 0; step < StepsPerWord; ++step) {
      std::uint64_t stepChanged = 0;
      std::uint64_t stepBirths = 0;
      DecideStep<Width>(land, work, 64 * word + LaneCount * step, 0, lanes,
                        stepChanged, stepBirths);
      changed |= stepChanged << (LaneCount * step);
      births |= stepBirths << (LaneCount * step);
    }
    land.Changed[word] = changed;
    work.Births[word] = births;
    if ((word + 1) % WordsPerTally == 0) {
      lanes.MoveTo(tally);
    }
  }
  // The cells past the whole words, as the high lanes of a step that ends
  // with the land; any low lanes were done already.
  constexpr int Left = CellCount - 64 * Whole;
  static_assert(Left > 0 && Left <= LaneCount);
  std::uint64_t changed = 0;
  std::uint64_t births = 0;
  DecideStep<Width>(land, work, CellCount - LaneCount, LaneCount - Left, lanes,
                    changed, births);
  land.Changed[Whole] = changed >> (LaneCount - Left);
  work.Births[Whole] = births >> (LaneCount - Left);
  lanes.MoveTo(tally);
  return tally;
}

}  // namespace rule_passes
