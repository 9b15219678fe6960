// Step rows at listed and log-spaced generations, and the mix as pairs:
// the rule's generations against hand lists, each run's rows against its
// replayed run (through the cycles and stills whose rows are written from
// the cycle), the pairs' design points, and the refusals.
#include "StepDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "PlanSpec.h"
#include "RandomRun.h"
#include "Replay.h"
#include "Sweep.h"
#include "SweepDesign.h"

namespace {

// A run length, the number of points for each tenfold of generations, and the full list expected,
// with generation 0 in it.
struct LogCase {
  std::int64_t PerDecade;
  std::int64_t Generations;
  std::vector<std::int64_t> Expected;
};

// The points are powers of ten in equal steps of the exponent, rounded to whole generations. At 3
// a decade, 1, 2.15, 4.64, 10, 21.5, 46.4 and 100 become 1, 2, 5, 10, 22, 46 and 100, with 0 put
// in front.
TEST(StepDesign, TheLogRuleGivesTheHandListedGenerations) {
  const std::vector<LogCase> cases = {
      {1, 1000, {0, 1, 10, 100, 1000}},
      {3, 100, {0, 1, 2, 5, 10, 22, 46, 100}},
      {2, 1000, {0, 1, 3, 10, 32, 100, 316, 1000}},
      // The last generation is always a point, and none comes twice.
      {1, 50, {0, 1, 10, 50}},
      {10, 5, {0, 1, 2, 3, 4, 5}},
      {1000, 3, {0, 1, 2, 3}},
      {1, 1, {0, 1}},
      {1, 0, {0}},
  };
  for (const LogCase& c : cases) {
    EXPECT_EQ(LogGenerations(c.PerDecade, c.Generations), c.Expected)
        << "log:" << c.PerDecade << " over " << c.Generations;
  }
}

TEST(StepDesign, TheLogRuleHoldsItsPointsOnlyOverTheLongestRun) {
  // About 9.22e18, so the points reach into the nineteenth decade. A double cannot hold this
  // number exactly, which makes the check of the last point a check that it is not left to
  // rounding.
  const std::int64_t most = std::numeric_limits<std::int64_t>::max();
  const std::vector<std::int64_t> at = LogGenerations(MostPerDecade, most);
  // Sorted and without equal neighbours together mean strictly ascending.
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  EXPECT_EQ(std::adjacent_find(at.begin(), at.end()), at.end());
  EXPECT_EQ(at.back(), most);
  // 19 decades of 1000 points at most, fewer where small ones round alike.
  EXPECT_LE(at.size(), 19U * 1000U + 2U);
}

// Slider 0 ends its runs in cycles and slider 10 stands still: their rows
// after that are written from the cycle, and must be the replayed run's at
// the listed generations, and nowhere else.
TEST(StepDesign, StepRowsComeAtTheListedGenerationsOnly) {
  const std::vector<std::vector<std::int64_t>> lists = {
      {0, 1, 5, 13, 100, 333, 898, 900},
      LogGenerations(4, 900),
      {7},
      {900},
  };
  for (const std::vector<std::int64_t>& at : lists) {
    SweepPlan plan;
    plan.Sliders = {0, 10};
    plan.FirstSeed = 36;
    plan.LastSeed = 37;
    plan.Generations = 900;
    plan.Jobs = 2;
    plan.StepAt = at;
    // The measures are switched on here and handed to the replay too, so the comparison also
    // covers the measured values in rows written from a cycle.
    plan.Measures = MeasureSet{{true, true, true}};
    const std::vector<SweepRow> rows = RunSweep(plan);
    // Sliders are outer and seeds inner: rows 0 and 1 are slider 0 with seeds 36 and 37, rows 2
    // and 3 are slider 10 with the same seeds.
    ASSERT_EQ(rows.size(), 4U);
    const std::set<std::int64_t> due(at.begin(), at.end());
    for (const SweepRow& row : rows) {
      std::vector<GenerationRow> expected;
      ReplayRun(
          RandomRun(*row.Seed, row.Point.Slider, 900),
          [&](const RunState&, const GenerationRow& step) {
            // The replay reports all generations from 0 to 900; only the listed ones are kept, in
            // the order they come.
            if (due.contains(step.Generation)) {
              expected.push_back(step);
            }
          },
          plan.Measures);
      EXPECT_EQ(row.Steps, expected)
          << "slider " << row.Point.Slider << ", seed " << *row.Seed << ", "
          << at.size() << " generations listed";
    }
    // Makes sure that the runs do end in a cycle and in a still land. Otherwise the rows above
    // could match without any having been written from a cycle.
    EXPECT_EQ(rows[0].Reason, EndedBecause::Cycled);
    EXPECT_EQ(rows[3].Reason, EndedBecause::StoodStill);
  }
}

// A spec that makes a valid plan, for the tests to extend or spoil. The pairs sum to 100, 80 and
// 90, and their order is not sorted, so a design that sorted them would be noticed.
SweepSpec MixSweep() {
  SweepSpec wanted;
  wanted.Start.Setup = SetupKind::Mix;
  wanted.Seeds = SeedSpan{.First = 1, .Last = 2};
  wanted.Sliders = {2, 5};
  wanted.Mixes = {{{50, 50}, {40, 40}, {30, 60}}};
  return wanted;
}

// Sliders are outermost, then the pairs as listed, then BDiesWith: 2 times 3 times 2 makes 12
// points. A pair counts as one step, so A's and B's percentages are not crossed with each other.
TEST(StepDesign, PairedMixesAreTheDesignsPointsInTheirOrder) {
  SweepSpec wanted = MixSweep();
  wanted.BDiesWith = {{4, 6}};
  const SweepPlan plan = SweepPlanOf(wanted);
  std::vector<std::tuple<int, int, int, int>> points;
  for (const DesignPoint& point : DesignPoints(plan)) {
    points.emplace_back(point.Slider, *point.APercent, *point.BPercent,
                        point.BDiesWith);
  }
  EXPECT_EQ(points,
            (std::vector<std::tuple<int, int, int, int>>{{2, 50, 50, 4},
                                                         {2, 50, 50, 6},
                                                         {2, 40, 40, 4},
                                                         {2, 40, 40, 6},
                                                         {2, 30, 60, 4},
                                                         {2, 30, 60, 6},
                                                         {5, 50, 50, 4},
                                                         {5, 50, 50, 6},
                                                         {5, 40, 40, 4},
                                                         {5, 40, 40, 6},
                                                         {5, 30, 60, 4},
                                                         {5, 30, 60, 6}}));
  // Twelve points with seeds 1 and 2 each.
  EXPECT_EQ(RunCount(plan), 24U);
  // Each run is the run of its own pair's mix, not of a grid's.
  const std::vector<SweepRow> rows = RunSweep(plan);
  // The pairs must go before the percentages are set, as a spec with both is refused.
  wanted.Mixes.reset();
  wanted.APercents = {{40}};
  wanted.BPercents = {{40}};
  const std::vector<SweepRow> alone = RunSweep(SweepPlanOf(wanted));
  // With two seeds a point, row 4 is the third point, {2, 40, 40, 4}, at seed 1. In the sweep of
  // 40 and 40 alone that is the first run.
  EXPECT_EQ(rows[4], alone[0]);
  // Row 7 is the fourth point, {2, 40, 40, 6}, at seed 2, which is the fourth run of the sweep
  // alone.
  EXPECT_EQ(rows[7], alone[3]);
}

// Change spoils a valid spec in one way; the rest is what the error must carry. Value and Other
// stay 0 where the problem has no numbers to report.
struct Refusal {
  const char* Name;
  std::function<void(SweepSpec&)> Change;
  PlanField Field;
  PlanProblem Problem;
  std::int64_t Value = 0;
  std::int64_t Other = 0;
};

TEST(StepDesign, RefusalsNameTheFieldAndTheProblem) {
  using F = PlanField;
  using P = PlanProblem;
  const std::vector<Refusal> cases = {
      {"AtBeyondTheGenerations",
       [](SweepSpec& w) {
         // The loop below sets 100 generations, so 101 is the first number out of range.
         w.At = {{0, 5, 101}};
       },
       F::At, P::OutOfRange, 101},
      {"AtUnsorted",
       [](SweepSpec& w) {
         // Value is the generation that breaks the order and Other the one before it. An equal
         // neighbour is refused in the same way, as the next case shows.
         w.At = {{0, 9, 5}};
       },
       F::At, P::NotAscending, 5, 9},
      {"AtTwice",
       [](SweepSpec& w) {
         w.At = {{0, 5, 5}};
       },
       F::At, P::NotAscending, 5, 5},
      {"AtEmpty", [](SweepSpec& w) { w.At = std::vector<std::int64_t>{}; },
       F::At, P::Empty},
      {"AtWithEvery",
       [](SweepSpec& w) {
         w.At = {{0, 5}};
         w.Every = 5;
       },
       F::At, P::AtWithEvery},
      {"AtWithTheLogRule",
       [](SweepSpec& w) {
         w.At = {{0, 5}};
         w.PerDecade = 3;
       },
       F::At, P::AtWithEvery},
      {"AtWithoutStepRows",
       [](SweepSpec& w) {
         w.At = {{0, 5}};
         w.Steps = false;
       },
       F::At, P::EveryWithoutSteps},
      {"LogOfNone", [](SweepSpec& w) { w.PerDecade = 0; }, F::Every,
       P::OutOfRange, 0},
      {"LogTooFine", [](SweepSpec& w) { w.PerDecade = 1001; }, F::Every,
       P::OutOfRange, 1001},
      {"MixAsPairsAndAxes", [](SweepSpec& w) { w.APercents = {{10}}; },
       F::Mixes, P::MixesWithAxes},
      {"MixPairOverTheWhole",
       [](SweepSpec& w) {
         // The first pair's 80 is allowed; the second comes to 110, and the error carries that
         // pair.
         w.Mixes = {{{40, 40}, {60, 50}}};
       },
       F::Mixes, P::MixOverWhole, 60, 50},
      {"MixPairOutOfRange",
       [](SweepSpec& w) {
         w.Mixes = {{{-1, 40}}};
       },
       F::Mixes, P::OutOfRange, -1},
      {"MixPairTwice",
       [](SweepSpec& w) {
         // The two equal pairs are kept apart by another, so comparing neighbours alone would not
         // find them.
         w.Mixes = {{{40, 40}, {30, 60}, {40, 40}}};
       },
       F::Mixes, P::PairGivenTwice, 40, 40},
      {"MixPairsNone",
       [](SweepSpec& w) {
         // An empty list that is given differs from no list at all: this one is refused, while a
         // reset one leaves the mix to the percentages.
         w.Mixes = std::vector<std::pair<std::int64_t, std::int64_t>>{};
       },
       F::Mixes, P::Empty},
      {"MixPairsWithoutTheMixSetUp",
       [](SweepSpec& w) { w.Start.Setup = SetupKind::Random; }, F::Mixes,
       P::MixWithoutMixSetup},
  };
  for (const Refusal& c : cases) {
    // Step rows asked for, their step left to each case; the mix's errors
    // come first.
    SweepSpec wanted = MixSweep();
    wanted.Generations = 100;
    wanted.Steps = true;
    // Applied last, so that a case can take back what was set above, as the one without step rows
    // does.
    c.Change(wanted);
    try {
      SweepPlanOf(wanted);
      // Reached only when no error was thrown. It records the failure without leaving the loop, so
      // the remaining cases are still tried.
      ADD_FAILURE() << c.Name << ": made a plan";
    } catch (const PlanError& error) {
      EXPECT_EQ(error.Field, c.Field) << c.Name << ": " << error.what();
      EXPECT_EQ(error.Problem, c.Problem) << c.Name << ": " << error.what();
      EXPECT_EQ(error.Value, c.Value) << c.Name;
      EXPECT_EQ(error.Other, c.Other) << c.Name;
    }
  }
}

}  // namespace
