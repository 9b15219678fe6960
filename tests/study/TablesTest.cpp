// The tables over a sweep's runs against values known by hand or from an
// independent statistics library (statsmodels: proportion_confint with
// method="wilson", and SurvfuncRight's estimate and Greenwood standard
// error, taken to the log(-log) scale; numpy's quantile), the statistics
// over the seeds against a plain computation from the same sweep's steps,
// and a sweep's products, made once by SweepProducts and joined from its
// shards by SweepJoin, against the tallies of its rows and the whole's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

#include "Endings.h"
#include "SeedStats.h"
#include "Survival.h"
#include "SurvivalSummary.h"
#include "Sweep.h"
#include "SweepDesign.h"
#include "SweepProducts.h"
#include "TableColumns.h"

namespace {

// statsmodels takes z from the normal distribution, the tables 1.959964.
constexpr double Near = 1e-8;

// A case of Count endings among Runs runs, with the interval's bounds expected as proportions
// between 0 and 1.
struct WilsonCase {
  std::uint64_t Count;
  std::uint64_t Runs;
  double Low;
  double High;
};

TEST(Wilson, IntervalsAreTheLibrarysAndReachTheEndsExactly) {
  // The cases take a count inside the range, none of the runs and all of them. At the two ends a
  // plain normal interval would shrink to a point, while Wilson's keeps its width: 0 of 40 still
  // reaches up to 0.0876.
  for (const WilsonCase& c :
       {WilsonCase{3, 10, 0.10779126740630104, 0.6032218525388546},
        WilsonCase{0, 40, 0, 0.08762160119728668},
        WilsonCase{7, 7, 0.6456695649333125, 1}}) {
    const Interval interval = WilsonInterval(c.Count, c.Runs);
    EXPECT_NEAR(interval.Low, c.Low, Near) << c.Count << "/" << c.Runs;
    EXPECT_NEAR(interval.High, c.High, Near) << c.Count << "/" << c.Runs;
  }
  // Near would let a bound of 1e-17 or 1 - 1e-16 through, which rounding can easily leave when two
  // nearly equal terms are subtracted. At the ends the bound has to be the exact number, so these
  // two compare for equality.
  EXPECT_EQ(WilsonInterval(0, 40).Low, 0);
  EXPECT_EQ(WilsonInterval(7, 7).High, 1);
}

TEST(Summary, ListsEveryEndingOfEachPositionInTheOrderSeen) {
  // Slider 4 comes before slider 2, so a tally that sorted its positions would fail here. The
  // repeated Cycled has to add to one row's count instead of making a second row.
  EndingTally tally;
  for (const auto& [slider, reason] : {std::pair{4, EndedBecause::Cycled},
                                       {4, EndedBecause::Unended},
                                       {4, EndedBecause::Cycled},
                                       {2, EndedBecause::DiedOutB}}) {
    tally.Add(SweepRow{.Point = {.Slider = slider}, .Reason = reason});
  }
  const std::vector<SummaryRow> rows = tally.Rows();
  // Each of the two positions has a row for every ending, also for those with a count of 0.
  ASSERT_EQ(rows.size(), 2 * EndingNames.size());
  std::vector<std::string> seen;
  for (const SummaryRow& row : rows) {
    seen.push_back(std::to_string(row.Point.Slider) + " " + NameOf(row.Ending) +
                   " " + std::to_string(row.Count) + "/" +
                   std::to_string(row.Runs));
  }
  // The number after the slash is the runs at that position, not in the whole tally: three at
  // slider 4 and one at slider 2.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "4 died_out_a 0/3", "4 died_out_b 0/3",
                      "4 stood_still 0/3", "4 cycled 2/3", "4 none 1/3",
                      "2 died_out_a 0/1", "2 died_out_b 1/1",
                      "2 stood_still 0/1", "2 cycled 0/1", "2 none 0/1"}));
  // Row 3 is slider 4's "cycled", 2 of its 3 runs.
  EXPECT_DOUBLE_EQ(rows[3].Proportion, 2.0 / 3);
}

// Runs are followed over Span, and Deaths holds pairs of a generation and how many runs lost the
// group then. Runs without a death count as censored at the span's end.
struct SurvivalCase {
  const char* Name;
  FollowUp Span;
  std::uint64_t Runs;
  std::vector<std::pair<std::int64_t, std::uint64_t>> Deaths;
  // generation, at risk, died, survival, low, high (NaN: none)
  std::vector<std::array<double, 6>> Rows;
};

// GoogleTest finds PrintTo by the argument's type and names the case in its messages, where it
// would otherwise print the struct's raw bytes.
void PrintTo(const SurvivalCase& c, std::ostream* out) { *out << c.Name; }

class KaplanMeier : public testing::TestWithParam<SurvivalCase> {};

// Deaths are entered for group 1 alone, so the same tally also shows what a group without deaths
// gets: a flat curve of a start row and an end row, listed ahead of group 1's.
TEST_P(KaplanMeier, IsTheLibrarysEstimateAndInterval) {
  const SurvivalCase& c = GetParam();
  SurvivalTally tally;
  tally.AddRuns({.Slider = 3}, c.Runs);
  for (const auto& [generation, died] : c.Deaths) {
    tally.AddDeaths({.Slider = 3}, 1, generation, died);
  }
  // Group A, which nobody died out of, first: its curve's two rows.
  std::vector<SurvivalRow> rows = tally.Rows(c.Span);
  // The rows are indexed below, so a shorter table has to stop the test here.
  ASSERT_GE(rows.size(), 2U);
  EXPECT_EQ(rows[0].Group, 0);
  // This also holds when the span is a single generation. Group A then has one row, and rows[1] is
  // already group B's, at the same generation.
  EXPECT_EQ(rows[1].Generation, c.Span.Last);
  // Drops group A's rows so that the rest line up with the case's: one row where the span starts
  // and ends at the same generation, otherwise two.
  rows.erase(rows.begin(),
             rows.begin() + (c.Span.First == c.Span.Last ? 1 : 2));
  ASSERT_EQ(rows.size(), c.Rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& want = c.Rows[i];
    EXPECT_EQ(rows[i].Point.Slider, 3);
    EXPECT_EQ(rows[i].Group, 1);
    EXPECT_EQ(rows[i].Generation, want[0]);
    EXPECT_EQ(rows[i].AtRisk, want[1]);
    EXPECT_EQ(rows[i].Died, want[2]);
    EXPECT_NEAR(rows[i].Survival, want[3], 1e-12);
    // The log(-log) scale has no finite value at a survival of 0, so the bounds are absent there,
    // which the case writes as NaN. At a survival of 1 the cases want both bounds present and
    // equal to 1.
    EXPECT_EQ(rows[i].Low.has_value(), !std::isnan(want[4]));
    EXPECT_EQ(rows[i].High.has_value(), !std::isnan(want[5]));
    if (rows[i].Low && rows[i].High) {
      EXPECT_NEAR(*rows[i].Low, want[4], Near);
      EXPECT_NEAR(*rows[i].High, want[5], Near);
    }
  }
}

// Each death row multiplies the survival by the share of those at risk who lived. In the case with
// ties, one of 4 dies at generation 2, giving 3/4 = 0.75, then two of the remaining 3 at
// generation 5, giving 0.75 * 1/3 = 0.25. The end row at 10 has one run at risk and keeps 0.25.
INSTANTIATE_TEST_SUITE_P(
    Tables, KaplanMeier,
    testing::Values(
        // The whole curve: from the start, at 1, to the end.
        SurvivalCase{"NoEvents",
                     {0, 10},
                     5,
                     {},
                     {{0, 5, 0, 1, 1, 1}, {10, 5, 0, 1, 1, 1}}},
        SurvivalCase{
            "TiesAtOneGenerationOneCensored",
            {0, 10},
            4,
            {{2, 1}, {5, 2}},
            {{0, 4, 0, 1, 1, 1},
             {2, 4, 1, 0.75, 0.12794691351395393, 0.9605486428848652},
             {5, 3, 2, 0.25, 0.008947824009029473, 0.6653253454071846},
             {10, 1, 0, 0.25, 0.008947824009029473, 0.6653253454071846}}},
        SurvivalCase{
            "HalfCensoredAtTheEnd",
            {0, 10},
            10,
            {{3, 3}, {7, 2}},
            {{0, 10, 0, 1, 1, 1},
             {3, 10, 3, 0.7, 0.32871658999808845, 0.8919490421400296},
             {7, 7, 2, 0.5, 0.18360558842404132, 0.7531740785040323},
             {10, 5, 0, 0.5, 0.18360558842404132, 0.7531740785040323}}},
        // Nobody left at risk at the end, which still has its row.
        SurvivalCase{"OneRun",
                     {0, 10},
                     1,
                     {{4, 1}},
                     {{0, 1, 0, 1, 1, 1},
                      {4, 1, 1, 0, NAN, NAN},
                      {10, 0, 0, 0, NAN, NAN}}},
        // A group absent at the start, and deaths at the last generation:
        // the start's and the end's rows are theirs, once each.
        SurvivalCase{
            "DeathsAtTheStartAndTheEnd",
            {0, 10},
            4,
            {{0, 1}, {10, 1}},
            {{0, 4, 1, 0.75, 0.12794691351395393, 0.9605486428848652},
             {10, 3, 1, 0.5, 0.05784708115661103, 0.8448612827787424}}},
        SurvivalCase{"FromASavedLand",
                     {1000, 1200},
                     2,
                     {{1200, 2}},
                     {{1000, 2, 0, 1, 1, 1}, {1200, 2, 2, 0, NAN, NAN}}},
        SurvivalCase{
            "NoGenerations",
            {5, 5},
            3,
            {{5, 1}},
            {{5, 3, 1, 2.0 / 3, 0.054073424330900045, 0.9452063881011618}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The summaries' values: statsmodels' quantile (at S <= 0.5) and
// quantile_ci of SurvfuncRight, the area under its step function, and the
// standard error from the textbook sum.
struct SurvivalSummaryCase {
  // Rmst is the area under the survival curve over Span, in generations, and RmstSe its standard
  // error. Median is the first generation with a survival of 0.5 or less, and Low and High bound
  // it. An empty optional means that the curve, or the bound's curve, gives no such generation.
  const char* Name;
  FollowUp Span;
  std::uint64_t Runs;
  std::vector<std::pair<std::int64_t, std::uint64_t>> Deaths;
  double Rmst;
  double RmstSe;
  std::optional<std::int64_t> Median;
  std::optional<std::int64_t> Low;
  std::optional<std::int64_t> High;
};

void PrintTo(const SurvivalSummaryCase& c, std::ostream* out) {
  *out << c.Name;
}

class SurvivalSummary : public testing::TestWithParam<SurvivalSummaryCase> {};

// The summaries are made from the finished survival rows, not from the tally, so this checks the
// step from one table to the next as well as the numbers.
TEST_P(SurvivalSummary, IsTheAreaAndTheMedianOfTheCurve) {
  const SurvivalSummaryCase& c = GetParam();
  SurvivalTally tally;
  tally.AddRuns({.Slider = 3}, c.Runs);
  for (const auto& [generation, died] : c.Deaths) {
    tally.AddDeaths({.Slider = 3}, 1, generation, died);
  }
  const std::vector<SurvivalSummaryRow> rows =
      SurvivalSummaries(tally.Rows(c.Span));
  ASSERT_EQ(rows.size(), 2U);
  // Group A never dies: alive throughout.
  EXPECT_EQ(rows[0].Group, 0);
  // A survival of 1 throughout makes the area the span's length, and with no deaths there is
  // nothing to add to the error or to bring the curve down to a median.
  EXPECT_DOUBLE_EQ(rows[0].Rmst,
                   static_cast<double>(c.Span.Last - c.Span.First));
  EXPECT_EQ(rows[0].RmstSe, 0);
  EXPECT_EQ(rows[0].Median, std::nullopt);
  const SurvivalSummaryRow& row = rows[1];
  EXPECT_EQ(row.Group, 1);
  EXPECT_EQ(row.Runs, c.Runs);
  // The row's Died is the total over all generations, where a case lists the deaths generation by
  // generation.
  std::uint64_t died = 0;
  for (const auto& death : c.Deaths) {
    died += death.second;
  }
  EXPECT_EQ(row.Died, died);
  EXPECT_NEAR(row.Rmst, c.Rmst, 1e-12);
  EXPECT_NEAR(row.RmstSe, c.RmstSe, 1e-12);
  EXPECT_EQ(row.Median, c.Median);
  EXPECT_EQ(row.MedianLow, c.Low);
  EXPECT_EQ(row.MedianHigh, c.High);
}

// MixedTheEndNotReached has survivals of 1, 0.7, 0.5 and 0.3, lasting 3, 4, 5 and 8 generations: 3
// + 2.8 + 2.5 + 2.4 = 10.7. Its error weighs each death generation by the area still to come, 7.7,
// 4.9 and 2.4: the squares times 3/(10*7), 2/(7*5) and 2/(5*3) add up to 4.681, whose root is
// 2.1636. The median is 7, where the survival is exactly 0.5.
INSTANTIATE_TEST_SUITE_P(
    Tables, SurvivalSummary,
    testing::Values(
        SurvivalSummaryCase{"NothingDies", {0, 10}, 5, {}, 10, 0, {}, {}, {}},
        // Gone at the start: no time alive, and no interval where the
        // estimate falls to 0 at once.
        SurvivalSummaryCase{
            "AllAbsentAtTheStart", {0, 10}, 3, {{0, 3}}, 0, 0, 0, {}, {}},
        // Deaths at the end take no area, and so add no error.
        SurvivalSummaryCase{
            "HalfDieAtTheEnd", {0, 10}, 4, {{10, 2}}, 10, 0, 10, 10, {}},
        SurvivalSummaryCase{"MixedTheEndNotReached",
                            {0, 20},
                            10,
                            {{3, 3}, {7, 2}, {12, 2}},
                            10.7,
                            2.1635618780150474,
                            7,
                            3,
                            {}},
        SurvivalSummaryCase{"AllDieTheIntervalClosed",
                            {0, 10},
                            10,
                            {{2, 2}, {4, 3}, {6, 3}, {8, 2}},
                            5,
                            0.648074069840786,
                            4,
                            2,
                            6},
        // Counted from a saved land's generation; the median a generation.
        SurvivalSummaryCase{"FromASavedLand",
                            {100, 120},
                            2,
                            {{110, 1}},
                            15,
                            3.5355339059327378,
                            110,
                            110,
                            {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Survival, EachGroupDiesOutOnItsOwnAndTheRestAreCensored) {
  SurvivalTally tally;
  // Three runs: one loses both groups at generation 3, one loses B alone at 9, and one keeps both.
  // Group A thus has one death and group B two.
  tally.Add(SweepRow{.Point = {.Slider = 0}, .DiedOutA = 3, .DiedOutB = 3});
  tally.Add(SweepRow{.Point = {.Slider = 0}, .DiedOutB = 9});
  tally.Add(SweepRow{.Point = {.Slider = 0}});
  const std::vector<SurvivalRow> rows = tally.Rows({0, 20});
  // Each group from generation 0 to 20, its deaths between.
  ASSERT_EQ(rows.size(), 7U);
  // Rows 0 to 2 are group A's, at generations 0, 3 and 20, and rows 3 to 6 group B's, at 0, 3, 9
  // and 20.
  EXPECT_EQ(rows[1].Group, 0);
  EXPECT_EQ(rows[1].AtRisk, 3U);
  EXPECT_DOUBLE_EQ(rows[1].Survival, 2.0 / 3);
  EXPECT_EQ(rows[2].AtRisk, 2U);
  EXPECT_EQ(rows[5].Group, 1);
  EXPECT_EQ(rows[5].Generation, 9);
  EXPECT_EQ(rows[5].AtRisk, 2U);
  // Two thirds are left after generation 3, and one of the two still at risk dies at 9: 2/3 * 1/2
  // = 1/3.
  EXPECT_DOUBLE_EQ(rows[5].Survival, 1.0 / 3);
  EXPECT_EQ(rows[6].Generation, 20);
  EXPECT_EQ(rows[6].AtRisk, 1U);
}

// numpy 1.24's np.quantile (its default, linear method) of the same values
// at 0, 0.1, 0.25, 0.5, 0.75, 0.9 and 1.
struct QuantileCase {
  // The values come in no particular order and may repeat, since the test turns them into counts
  // first.
  std::vector<std::int32_t> Values;
  std::array<double, 7> Numpy;
};

// A quantile lies at (n - 1) * share among the sorted values. For 1, 2, 4, 5, 9 at 0.9 that is
// place 3.6, so 5 + 0.6 * (9 - 5) = 7.4.
TEST(Quantile, IsNumpysLinearOneOfEverySize) {
  const std::array<double, 7> shares = {0, 0.1, 0.25, 0.5, 0.75, 0.9, 1};
  for (const QuantileCase& c : {
           QuantileCase{{7}, {7, 7, 7, 7, 7, 7, 7}},
           QuantileCase{{3, 8}, {3, 3.5, 4.25, 5.5, 6.75, 7.5, 8}},
           QuantileCase{{5, 1, 4, 2, 9}, {1, 1.4, 2, 4, 5, 7.4, 9}},
           QuantileCase{{10, 0, 3, 3, 7, 12}, {0, 1.5, 3, 5, 9.25, 11, 12}},
           QuantileCase{{2, 2, 2, 5, 5, 9, 9, 9, 9}, {2, 2, 2, 5, 9, 9, 9}},
           QuantileCase{{0, 10000, 10000, 0},
                        {0, 0, 0, 5000, 10000, 10000, 10000}},
       }) {
    // QuantileOf works on how often each value occurs, so equal values share one entry and a place
    // has to be found by adding up counts. The cases with repeated values check places that fall
    // inside such an entry and between two of them.
    PeopleCounts counts;
    for (const std::int32_t value : c.Values) {
      ++counts[value];
    }
    for (std::size_t i = 0; i < shares.size(); ++i) {
      EXPECT_DOUBLE_EQ(QuantileOf(counts, shares[i]), c.Numpy[i])
          << c.Values.size() << " values at " << shares[i];
    }
  }
}

// numpy's default quantile: linear between the order statistics.
double PlainQuantile(std::vector<double> values, double share) {
  // The values are taken by copy, so sorting leaves the caller's order alone. They must not be
  // empty, or the places below would have nothing to index.
  std::sort(values.begin(), values.end());
  const double place = (static_cast<double>(values.size()) - 1) * share;
  const auto below = static_cast<std::size_t>(place);
  // At a share of 1, or with a single value, there is no next value. The index then stays on the
  // last one and the difference is 0, where below + 1 would read past the end.
  const double above =
      values[std::min(below + 1, values.size() - 1)] - values[below];
  return values[below] + (place - static_cast<double>(below)) * above;
}

// Computes each statistic directly from the list of values, to compare with what the tally got
// from its counts. It needs at least two values, as the spread divides by n - 1.
void ExpectStatsOf(const std::vector<double>& values, const PeopleStats& got) {
  const double n = static_cast<double>(values.size());
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
  double squares = 0;
  for (const double value : values) {
    squares += (value - mean) * (value - mean);
  }
  EXPECT_DOUBLE_EQ(got.Mean, mean);
  // The spread is dereferenced next, so a missing one must end the helper here. ASSERT leaves this
  // function but not the test that called it.
  ASSERT_TRUE(got.Sd.has_value());
  EXPECT_NEAR(*got.Sd, std::sqrt(squares / (n - 1)), 1e-9);
  EXPECT_EQ(got.Min, *std::min_element(values.begin(), values.end()));
  EXPECT_EQ(got.Max, *std::max_element(values.begin(), values.end()));
  // The shares are quarters and the values whole numbers, so no step has to round and equality can
  // be asked for. With 14 values the places are 3.25, 6.5 and 9.75.
  EXPECT_EQ(got.Q1, PlainQuantile(values, 0.25));
  EXPECT_EQ(got.Median, PlainQuantile(values, 0.5));
  EXPECT_EQ(got.Q3, PlainQuantile(values, 0.75));
}

// Seeds 20 to 33 make 14 runs, and steps at generations 0, 20, 40 and 60 make four rows. The same
// steps go into the tally and into plain lists, and the two must agree.
TEST(SeedStats, AreThoseOfTheSweepsStepsOverTheSeeds) {
  SweepPlan plan;
  plan.Sliders = {4};
  plan.FirstSeed = 20;
  plan.LastSeed = 33;
  plan.Generations = 60;
  plan.Every = 20;
  SeedStatsTally tally;
  // By generation, then by group: group A's people at index 0 and group B's at 1, one value a run.
  std::map<std::int64_t, std::array<std::vector<double>, 2>> values;
  for (const SweepRow& row : RunSweep(plan)) {
    for (const GenerationRow& step : row.Steps) {
      tally.Add(row.Point, step);
      values[step.Generation][0].push_back(step.GroupA);
      values[step.Generation][1].push_back(step.GroupB);
    }
  }
  const std::vector<StatsRow> rows = tally.TakeRows();
  ASSERT_EQ(rows.size(), 4U);
  // Taking the rows must leave the tally empty, ready for the next design point.
  EXPECT_TRUE(tally.Empty());
  for (const StatsRow& row : rows) {
    EXPECT_EQ(row.Runs, 14U);
    ExpectStatsOf(values[row.Generation][0], row.A);
    ExpectStatsOf(values[row.Generation][1], row.B);
  }
}

// The single run goes through TakeCounts into a second tally, the way a shard's counts reach a
// join. With one value n - 1 is 0, so there is no standard deviation, and every quantile is the
// value itself.
TEST(SeedStats, OneRunHasNoSpreadAndTheCountsMakeTheSameRows) {
  SeedStatsTally tally;
  tally.Add({.Slider = 2},
            GenerationRow{.Generation = 5, .GroupA = 7, .GroupB = 9});
  SeedStatsTally fromCounts;
  for (const PeopleCountRow& count : tally.TakeCounts()) {
    fromCounts.Add(count);
  }
  const std::vector<StatsRow> rows = fromCounts.TakeRows();
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].Point.Slider, 2);
  EXPECT_FALSE(rows[0].A.Sd.has_value());
  EXPECT_EQ(rows[0].A.Median, 7);
  EXPECT_EQ(rows[0].B.Q3, 9);
}

// The mix with sparse percentages, where groups die out, and each slider
// has several design points.
SweepPlan MixSweep() {
  // Two sliders, two percentages of A and two of B make 8 design points, and three seeds make 24
  // runs. Steps fall every 25 generations, so the last of them is at 100, before the run's end at
  // 120.
  SweepPlan plan;
  plan.Start.Setup = SetupKind::Mix;
  plan.Sliders = {1, 8};
  plan.APercents = {2, 40};
  plan.BPercents = {3, 30};
  plan.FirstSeed = 1;
  plan.LastSeed = 3;
  plan.Generations = 120;
  plan.Every = 25;
  return plan;
}

// A sweep's (or a part's) products, the tables also as their CSV lines,
// and how many times the statistics were handed on.
struct Made {
  // The typed rows are kept beside the lines because SweepJoin takes rows, while the comparisons
  // are made on lines.
  std::vector<SummaryRow> SummaryRows;
  std::vector<SurvivalRow> SurvivalRows;
  std::vector<std::string> Summary;
  std::vector<std::string> Survival;
  std::vector<std::string> SurvivalSummary;
  std::vector<std::string> Stats;
  std::vector<PeopleCountRow> Counts;
  std::size_t Takes = 0;
  SweepRows Rows;
};

template <typename Columns, typename Row>
void AddLines(std::vector<std::string>& lines, const Columns& columns,
              const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    lines.push_back(CsvLine(columns, row));
  }
}

// The callbacks hold made by reference, so it has to outlive whatever may still call them. A whole
// sweep's statistics arrive as finished rows and a part's as counts.
StatsTaker Keeper(Made& made) {
  return {.Rows =
              [&made](std::vector<StatsRow>&& rows) {
                // Counts calls, not rows, so that a test can tell statistics handed on point by
                // point from one large batch at the end.
                ++made.Takes;
                AddLines(made.Stats, StatsColumns, rows);
              },
          .Counts =
              [&made](std::vector<PeopleCountRow>&& rows) {
                ++made.Takes;
                made.Counts.insert(made.Counts.end(), rows.begin(), rows.end());
              }};
}

FollowUp SpanOf(const SweepPlan& plan) {
  return {.First = 0, .Last = plan.Generations};
}

// A plan with a Part asks for counts in place of finished statistics, because quantiles and
// spreads of separate parts can't be combined, while counts can be added.
Made MadeOf(const SweepPlan& plan) {
  Made made;
  SweepProducts products(
      {.Kept = true, .Stats = true, .Part = plan.Part.has_value()},
      Keeper(made));
  RunSweep(plan, {.Step =
                      [&](const SweepRow& run, const GenerationRow& step) {
                        products.Step(run, step);
                      },
                  .Row = [&](const SweepRow& row) { products.Row(row); }});
  // Finish comes after the last run and before any table is read.
  products.Finish();
  made.SummaryRows = products.Summary();
  made.SurvivalRows = products.Survival(SpanOf(plan));
  AddLines(made.SurvivalSummary, SurvivalSummaryColumns,
           products.SurvivalSummary(SpanOf(plan)));
  AddLines(made.Summary, SummaryColumns, made.SummaryRows);
  AddLines(made.Survival, SurvivalColumns, made.SurvivalRows);
  made.Rows = products.TakeRows();
  return made;
}

// The plan is run twice, once through SweepProducts and once as a plain list, so equality also
// relies on a sweep giving the same runs each time.
TEST(SweepProducts, AreTheTalliesOfItsRunsTheStatisticsAPointAtATime) {
  const SweepPlan plan = MixSweep();
  const Made made = MadeOf(plan);
  EndingTally endings;
  SurvivalTally survivals;
  std::vector<SweepRow> finals;
  std::vector<GenerationRow> steps;
  for (SweepRow row : RunSweep(plan)) {
    endings.Add(row);
    survivals.Add(row);
    steps.insert(steps.end(), row.Steps.begin(), row.Steps.end());
    // The steps are compared as one list of their own, and the finals are expected without them,
    // so each row gives its steps up before it is kept.
    row.Steps.clear();
    finals.push_back(row);
  }
  std::vector<std::string> summary;
  std::vector<std::string> survival;
  AddLines(summary, SummaryColumns, endings.Rows());
  AddLines(survival, SurvivalColumns, survivals.Rows(SpanOf(plan)));
  EXPECT_EQ(made.Summary, summary);
  EXPECT_EQ(made.Survival, survival);
  // Two empty tables would also be equal, so this makes sure that there was something to compare.
  EXPECT_FALSE(made.Survival.empty());
  EXPECT_EQ(made.Rows.Finals, finals);
  EXPECT_EQ(made.Rows.Steps, steps);
  // Each step's run, by its place among the finals: five steps a run
  // (generations 0, 25, ... 100).
  ASSERT_EQ(made.Rows.StepRuns.size(), steps.size());
  EXPECT_EQ(made.Rows.StepRuns.back(), finals.size() - 1);
  EXPECT_EQ(made.Rows.StepRuns[4], 0U);
  EXPECT_EQ(made.Rows.StepRuns[5], 1U);
  // Handed on once a design point, each point's five step generations.
  EXPECT_EQ(made.Takes, DesignPoints(plan).size());
  // Eight points with five generations each: 40 lines.
  EXPECT_EQ(made.Stats.size(), 5 * DesignPoints(plan).size());
}

// However the shards cut the design points (five parts of 24 runs cut
// within points, and more parts than points), the join of their products
// is the whole sweep's.
TEST(SweepJoin, OfEveryShardIsTheWholeSweepsProducts) {
  const Made whole = MadeOf(MixSweep());
  // A point has 3 runs, and 24 runs don't divide evenly by 5 or by 11, so some points have their
  // runs spread over several parts.
  for (const std::int64_t count : {5, 11}) {
    Made joined;
    SweepJoin join(Keeper(joined));
    for (std::int64_t k = 0; k < count; ++k) {
      SweepPlan plan = MixSweep();
      plan.Part = Shard{.Index = k, .Count = count};
      const Made part = MadeOf(plan);
      const SweepDesign design = DesignOf(plan);
      const std::vector<DesignPoint> points = DesignPoints(design);
      const std::vector<std::uint64_t> runs = RunsByPoint(design);
      // The points and their runs go by the same index. The runs are this part's own, so that a
      // point's runs add up over the parts to the whole sweep's.
      for (std::size_t i = 0; i < points.size(); ++i) {
        join.AddRuns(points[i], runs[i]);
      }
      for (const SummaryRow& row : part.SummaryRows) {
        join.Add(row);
      }
      for (const SurvivalRow& row : part.SurvivalRows) {
        join.Add(row);
      }
      for (const PeopleCountRow& row : part.Counts) {
        join.Add(row);
      }
    }
    // The tables are read only after every part is in, since a point's runs may come from more
    // than one.
    join.Finish();
    AddLines(joined.Summary, SummaryColumns, join.Summary());
    AddLines(joined.Survival, SurvivalColumns,
             join.Survival(SpanOf(MixSweep())));
    AddLines(joined.SurvivalSummary, SurvivalSummaryColumns,
             join.SurvivalSummary(SpanOf(MixSweep())));
    EXPECT_EQ(joined.Summary, whole.Summary) << count << " parts";
    EXPECT_EQ(joined.Survival, whole.Survival) << count << " parts";
    EXPECT_EQ(joined.SurvivalSummary, whole.SurvivalSummary)
        << count << " parts";
    EXPECT_EQ(joined.Stats, whole.Stats) << count << " parts";
    // A point split between parts must still be handed on once, not once for each part that holds
    // some of it.
    EXPECT_EQ(joined.Takes, whole.Takes) << count << " parts";
  }
}

}  // namespace
