#pragma once

// The generation rule's vector passes, for GenerationRule.cpp alone. They are
// written once, as GCC's vector extension over a vector of cells at a time,
// and compiled for each width of PassWidths.h: for the baseline vectors of
// every x86-64 processor and for the wider ones of processors that have
// them. All give the same result bit for bit. They serve the window's land
// alone, LandSize x LandSize, whose sizes they are compiled for.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "GenerationRule.h"
#include "PassWidths.h"

namespace rule_passes {

constexpr int Side = LandSize;
constexpr int Cells = Side * Side;
constexpr int Words = ChangeWordsOf(LandShape{});

// The cell (x, y) in scan order.
constexpr int At(int x, int y) { return x * Side + y; }

constexpr int GroupBShift = 4;
constexpr Byte GroupAMask = (1U << GroupBShift) - 1;

static_assert(9 * (1 << GroupBShift) < 256,
              "a 3x3 block of weights must fit in a byte");
static_assert(EmptyCell == 0 && (GroupACell & GroupBCell) == 0,
              "a cell's bits say which group it holds");

// A cell's neighbour sum is the sum of the 3x3 weights around it minus its
// own. In scan order column x +- 1 is At(x, y) +- Side and row y +- 1 is
// At(x, y) +- 1, except at the top and bottom rows, whose sums are redone
// apart.
struct Workspace {
  // Weights of columns -1..Side (wrapped), column c at (c + 1) * Side:
  // A = 1 and B = 16, so that one byte sum holds both groups' counts.
  alignas(64) Byte Weights[(Side + 2) * Side];
  // RowSums[1 + At(x, y)]: the weights of (x - 1..x + 1, y), with a
  // spare byte at either end.
  alignas(64) Byte RowSums[Cells + 2];
  // BlockSums[At(x, y)]: the weights of the 3x3 block around (x, y).
  alignas(64) Byte BlockSums[Cells];
  // Cells born if their draw succeeds, as Land::Changed holds changes.
  std::uint64_t Births[Words];
  // The births' draws that fail, in draw order (see DrawPasses.h).
  std::uint64_t Failures[Words + 2];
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

// The rule's thresholds in every lane, as DecideLanes compares with them.
// Each is clamped to 0..MostRuleThreshold first, where it acts as it does
// outside (no count of neighbours reaches past either bound), so that it
// fits a lane.
template <typename Lanes>
struct RuleLanes {
  Lanes ASurvivesAbove;  // ASurvivesWith - 1
  Lanes BDiesWith;

  [[gnu::always_inline]] static RuleLanes Of(const RuleFamily& rule) {
    const auto lanes = [](std::int32_t threshold) {
      return Same<Lanes>(std::clamp(threshold, 0, MostRuleThreshold));
    };
    return {lanes(rule.ASurvivesWith) - Same<Lanes>(1), lanes(rule.BDiesWith)};
  }
};

// The next state of each lane's cell from its state and its neighbour sum:
//   Empty:  strict majority of A (B) -> A (B), as if the birth succeeds;
//           a tie stays Empty.
//   GroupA: survives with ASurvivesWith or more B neighbours.
//   GroupB: dies with BDiesWith or more A neighbours.
template <typename Width, typename Lanes = typename Width::Lanes>
[[gnu::always_inline]] inline Lanes DecideLanes(Lanes state, Lanes sum,
                                                const RuleLanes<Lanes>& rule) {
  const auto same = Same<Lanes>;
  const auto greater = Width::Greater;
  const auto equal = Width::Equal;
  const Lanes groupA = sum & same(GroupAMask);
  const Lanes groupB = (sum >> GroupBShift) & same(GroupAMask);
  const Lanes born = (greater(groupA, groupB) & same(GroupACell)) |
                     (greater(groupB, groupA) & same(GroupBCell));
  const Lanes fromA = greater(groupB, rule.ASurvivesAbove) & same(GroupACell);
  const Lanes fromB = greater(rule.BDiesWith, groupA) & same(GroupBCell);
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

[[gnu::always_inline]] inline void SumBlocks(const Byte* current,
                                             Workspace& work) {
  Byte* weights = work.Weights;
  for (int i = 0; i < Cells; ++i) {
    weights[Side + i] = Weight(current[i]);
  }
  std::memcpy(weights, weights + Cells, Side);
  std::memcpy(weights + Cells + Side, weights + Side, Side);

  Byte* rows = work.RowSums;
  rows[0] = 0;
  rows[Cells + 1] = 0;
  for (int i = 0; i < Cells; ++i) {
    rows[1 + i] = static_cast<Byte>(weights[i] + weights[i + Side] +
                                    weights[i + 2 * Side]);
  }

  Byte* blocks = work.BlockSums;
  for (int i = 0; i < Cells; ++i) {
    blocks[i] = static_cast<Byte>(rows[i] + rows[i + 1] + rows[i + 2]);
  }
  constexpr int Last = Side - 1;
  for (int x = 0; x < Side; ++x) {
    const Byte* column = rows + 1 + At(x, 0);
    blocks[At(x, 0)] = static_cast<Byte>(column[Last] + column[0] + column[1]);
    blocks[At(x, Last)] =
        static_cast<Byte>(column[Last - 1] + column[Last] + column[0]);
  }
}

// The layers a step reads and writes, and the rule it applies.
template <typename Lanes>
struct StepLayers {
  const Byte* Current;
  Byte* Next;
  RuleLanes<Lanes> Rule;
};

// One vector of cells from `at`: writes their next states, counts the lanes
// from `first` on, and sets `changed` and `births` to their change and birth
// masks.
template <typename Width, typename Lanes = typename Width::Lanes>
[[gnu::always_inline]] inline void DecideStep(
    const StepLayers<Lanes>& layers, const Workspace& work, int at, int first,
    TallyLanes<Lanes>& tally, std::uint64_t& changed, std::uint64_t& births) {
  const Lanes was = Load<Lanes>(layers.Current + at);
  const Lanes now = DecideLanes<Width>(
      was,
      WrappingDifference<Width>(Load<Lanes>(&work.BlockSums[at]),
                                Load<Lanes>(&work.Weights[Side + at])),
      layers.Rule);
  std::memcpy(layers.Next + at, &now, sizeof now);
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
  // The layers' storage taken once: a store of cells, which may alias
  // anything, would otherwise have the land's vectors looked up again.
  const StepLayers<Lanes> layers{land.Current.data(), land.Next.data(),
                                 RuleLanes<Lanes>::Of(land.Rule)};
  std::uint64_t* const changedWords = land.Changed.data();
  constexpr int Whole = Cells / 64;
  for (int word = 0; word < Whole; ++word) {
    std::uint64_t changed = 0;
    std::uint64_t births = 0;
    for (int step = 0; step < StepsPerWord; ++step) {
      std::uint64_t stepChanged = 0;
      std::uint64_t stepBirths = 0;
      DecideStep<Width>(layers, work, 64 * word + LaneCount * step, 0, lanes,
                        stepChanged, stepBirths);
      changed |= stepChanged << (LaneCount * step);
      births |= stepBirths << (LaneCount * step);
    }
    changedWords[word] = changed;
    work.Births[word] = births;
    if ((word + 1) % WordsPerTally == 0) {
      lanes.MoveTo(tally);
    }
  }
  // The cells past the whole words, as the high lanes of a step that ends
  // with the land; any low lanes were done already.
  constexpr int Left = Cells - 64 * Whole;
  static_assert(Left > 0 && Left <= LaneCount);
  std::uint64_t changed = 0;
  std::uint64_t births = 0;
  DecideStep<Width>(layers, work, Cells - LaneCount, LaneCount - Left, lanes,
                    changed, births);
  changedWords[Whole] = changed >> (LaneCount - Left);
  work.Births[Whole] = births >> (LaneCount - Left);
  lanes.MoveTo(tally);
  return tally;
}

}  // namespace rule_passes
