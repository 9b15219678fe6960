// The measure columns' statistics over the seeds: Student's t quantile
// against values from an independent arbitrary-precision library (mpmath,
// 40 digits: the root of its regularised incomplete beta function), and the
// statistics of small hand-built rows with known answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "MeasureStats.h"
#include "MeasureStatsColumns.h"
#include "SeedStats.h"
#include "StudentT.h"

namespace {

// One reference row. T is paired by index with ps in the test below, so a probability added or
// moved there has to be added or moved in each row's T as well.
struct QuantileRow {
  double Dof;
  // At p = 0.6, 0.975, 0.995 and 1 - 1e-7.
  std::array<double, 4> T;
};

// The reference quantiles run from about 0.25 to over three million, so the tolerance is relative:
// a fixed one would be meaningless at one end of the table or the other.
TEST(StudentT, QuantilesAreMpmathsToTwelveDigitsFromOneToAMillionDof) {
  constexpr std::array<double, 4> ps = {0.6, 0.975, 0.995, 0.9999999};
  for (const QuantileRow& row : std::vector<QuantileRow>{
           {1,
            {0.32491969623290623, 12.706204736174694, 63.656741162871526,
             3183098.863513245}},
           {2,
            {0.2886751345948128, 4.302652729749462, 9.92484320091829,
             2236.067642678063}},
           {3,
            {0.27667066233268983, 3.1824463052837086, 5.840909309733355,
             222.57159098625124}},
           {4,
            {0.27072229470759734, 2.7764451051977934, 4.604094871349992,
             73.98575805751054}},
           {5,
            {0.26718086570414507, 2.5705818356363146, 4.032142983555227,
             39.34181962105261}},
           {6,
            {0.26483453293357345, 2.4469118511449692, 3.707428021324779,
             26.286699973081294}},
           {7,
            {0.2631668613520228, 2.364624251592785, 3.4994832973504932,
             19.93390224944619}},
           {8,
            {0.2619210967488323, 2.3060041352041662, 3.355387331333395,
             16.320703794655586}},
           {9,
            {0.26095533647391095, 2.262157162798205, 3.249835541592126,
             14.040718740925183}},
           {10,
            {0.26018482949208016, 2.2281388519862744, 3.169272672616951,
             12.492209688254746}},
           {19,
            {0.25692281979615467, 2.093024054408309, 2.860934606464979,
             7.905112633970385}},
           {30,
            {0.2556053649519127, 2.0422724563012378, 2.749995653567225,
             6.701399512379314}},
           {40,
            {0.25503868634581406, 2.021075390306273, 2.7044592674331622,
             6.265672024995904}},
           {41,
            {0.2549972761309934, 2.019540970441376, 2.701181303578522,
             6.235540095900829}},
           {100,
            {0.2540221824582278, 1.9839715185235518, 2.6258905214380177,
             5.586900474706953}},
           {1000,
            {0.2534145158394987, 1.962339080826408, 2.5807546980659506,
             5.23599846939222}},
           {10000,
            {0.2533538434457268, 1.960201239890626, 2.5763210466685287,
             5.202983638365324}},
           {100000,
            {0.2533477771571799, 1.9599877075346093, 2.575878469908375,
             5.199701988462917}},
           {1000000,
            {0.2533471705378416, 1.9599663568141066, 2.575834220105334,
             5.199374020914423}},
       }) {
    for (std::size_t i = 0; i < ps.size(); ++i) {
      // The computed t, not the table's value, is what the mirrored tail is held against below. It
      // is positive because the listed probabilities all lie above one half, so 1e-12 * t is a
      // usable tolerance.
      const double t = StudentTQuantile(ps[i], row.Dof);
      // At 1 dof and p = 0.9999999 this allows an error of about 3e-6 on 3183098.86; at p = 0.6
      // and a million dof it allows about 2.5e-13.
      EXPECT_NEAR(t, row.T[i], 1e-12 * row.T[i])
          << "p " << ps[i] << " dof " << row.Dof;
      // The lower tail is the upper one's mirror.
      EXPECT_NEAR(StudentTQuantile(1 - ps[i], row.Dof), -t, 1e-12 * t)
          << "p " << 1 - ps[i] << " dof " << row.Dof;
    }
  }
  // The median of a symmetric distribution is zero, where a relative tolerance would shrink to
  // nothing, so this point is compared exactly and apart from the table.
  EXPECT_EQ(StudentTQuantile(0.5, 7), 0);
}

// The place of the measure column named `name` in AllMeasureColumns.
std::size_t ColumnNamed(const char* name) {
  // The column is looked up by its name, so that the tests don't depend on where it stands in the
  // list.
  for (std::size_t at = 0; at < AllMeasureColumns.size(); ++at) {
    if (std::string(AllMeasureColumns[at].Name) == name) {
      return at;
    }
  }
  ADD_FAILURE() << "no measure column " << name;
  return 0;
}

// Step rows of one generation with these people (A, B), whose order
// parameter is (A - B) / (A + B), none for (0, 0).
std::vector<GenerationRow> Rows(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& people) {
  std::vector<GenerationRow> rows;
  for (const auto& [a, b] : people) {
    // The rows share one generation, which lets OrderStatsOf below expect a single row of
    // statistics from them.
    rows.push_back({.Generation = 10, .GroupA = a, .GroupB = b});
  }
  return rows;
}

// Runs the rows through the tally with the order as the one measure asked for, and hands back its
// statistics. The rows must belong to one generation, as those of Rows do.
MeasureStats OrderStatsOf(const std::vector<GenerationRow>& rows) {
  MeasureSet measures;
  measures.Add(Measure::Order);
  SeedStatsTally tally(MeasureColumnsOf(measures));
  for (const GenerationRow& row : rows) {
    // Slider is the same for all the rows, so they count as runs of one setting and end up in one
    // StatsRow.
    tally.Add({.Slider = 1}, row);
  }
  const std::vector<StatsRow> taken = tally.TakeRows();
  EXPECT_EQ(taken.size(), 1U);
  // A wrong size is reported here without stopping; at() then throws on an empty vector, which
  // gtest reports as a failure, where operator[] would read past the end.
  EXPECT_EQ(taken.at(0).Measures.size(), 1U);
  return taken.at(0).Measures.at(0);
}

TEST(MeasureStats, OfTheOrderAreOverTheRunsWithAValueWithItsMoments) {
  // m = 0.5, -0.5, 0 and one run without m (both groups gone).
  const MeasureStats stats =
      OrderStatsOf(Rows({{3, 1}, {1, 3}, {2, 2}, {0, 0}}));
  EXPECT_EQ(stats.Column, ColumnNamed("order"));
  // Four rows go in but three runs count: (0, 0) has no order parameter and must not enter as a
  // zero, which would shrink the spread and the moments.
  EXPECT_EQ(stats.Runs, 3U);
  EXPECT_EQ(stats.Mean, 0);
  // The sample deviation divides by n - 1: (0.25 + 0.25 + 0) / 2 = 0.25, whose root is 0.5.
  EXPECT_DOUBLE_EQ(*stats.Sd, 0.5);
  // Half the width of the 95 % interval is t * sd / sqrt(n), with the 0.975 quantile at n - 1 = 2
  // degrees of freedom: about 1.242.
  const double half = 4.302652729749462 * 0.5 / std::sqrt(3.0);
  EXPECT_NEAR(*stats.Low, -half, 1e-14);
  EXPECT_NEAR(*stats.High, half, 1e-14);
  EXPECT_EQ(stats.Min, -0.5);
  // The quartiles interpolate between the sorted values -0.5, 0, 0.5: a quarter of the way along
  // the two gaps is position 0.5, halfway from -0.5 to 0.
  EXPECT_EQ(stats.Q1, -0.25);
  EXPECT_EQ(stats.Median, 0);
  EXPECT_EQ(stats.Q3, 0.25);
  EXPECT_EQ(stats.Max, 0.5);
  // The moments are taken about zero and divide by n, not n - 1: M2 = (0.25 + 0.25) / 3 and M4 =
  // (0.0625 + 0.0625) / 3.
  EXPECT_DOUBLE_EQ(*stats.M2, 1.0 / 6);
  EXPECT_DOUBLE_EQ(*stats.M4, 1.0 / 24);
  // 1 - (1/24) / (3 (1/6)^2)
  EXPECT_DOUBLE_EQ(*stats.Binder, 0.5);
}

TEST(MeasureStats, AreEmptyWhereTheyAreUndefined) {
  // No run has m: every statistic is empty.
  const MeasureStats none = OrderStatsOf(Rows({{0, 0}, {0, 0}}));
  EXPECT_EQ(none.Runs, 0U);
  EXPECT_FALSE(none.Mean || none.Sd || none.Low || none.Min || none.Max ||
               none.M2 || none.Binder);
  // One run: a mean and quartiles, no spread and no interval.
  const MeasureStats one = OrderStatsOf(Rows({{3, 1}, {0, 0}}));
  EXPECT_EQ(one.Mean, 0.5);
  EXPECT_EQ(one.Median, 0.5);
  // With one value the divisor n - 1 is zero, so the deviation is empty rather than 0, and the
  // interval that rests on it is empty too.
  EXPECT_FALSE(one.Sd || one.Low || one.High);
  // For a single value M4 equals M2 squared, which leaves 1 - 1/3 whatever the value is, as long
  // as it isn't zero.
  EXPECT_DOUBLE_EQ(*one.Binder, 1 - 1.0 / 3);
  // <m^2> = 0: the moments, but no cumulant.
  const MeasureStats even = OrderStatsOf(Rows({{2, 2}, {5, 5}}));
  // An empty optional doesn't equal 0, so these comparisons also check that the values are
  // present. The cumulant would divide by 3 * M2^2 = 0 and stays empty.
  EXPECT_EQ(even.M2, 0);
  EXPECT_EQ(even.Sd, 0);
  EXPECT_EQ(even.Low, 0);
  EXPECT_FALSE(even.Binder.has_value());
}

TEST(MeasureStats, AreTheSameBitsWhateverTheOrderOfTheRuns) {
  std::vector<GenerationRow> rows;
  for (std::int32_t i = 1; i < 40; ++i) {
    // None of the 39 rows is (0, 0), so all of them have a value. Many of the quotients have no
    // exact binary form, so a plain running sum could round differently in another order.
    rows.push_back(
        {.Generation = 10, .GroupA = (i * 37) % 101, .GroupB = (i * 11) % 23});
  }
  const MeasureStats first = OrderStatsOf(rows);
  std::mt19937 shuffle(5);
  for (int round = 0; round < 3; ++round) {
    std::shuffle(rows.begin(), rows.end(), shuffle);
    const MeasureStats again = OrderStatsOf(rows);
    // Equality is exact on purpose: a tolerance would hide a sum whose last bits depend on the
    // order in which the runs arrive.
    EXPECT_EQ(again.Mean, first.Mean);
    EXPECT_EQ(again.Sd, first.Sd);
    EXPECT_EQ(again.M4, first.M4);
  }
}

TEST(MeasureStats, OfAWholeColumnAreExactAndItsEndsWhole) {
  // Each entry is a value and how many runs had it: 3 once, 4 twice, 10^7 once, so four runs in
  // all.
  ValueCounts counts{{3, 1}, {4, 2}, {1e7, 1}};
  const std::size_t column = ColumnNamed("pairs_ab");
  const MeasureStats stats = MeasureStatsOf(column, counts);
  EXPECT_EQ(stats.Mean, (3 + 8 + 1e7) / 4);
  // The sample variance of 3, 4, 4, 10^7, exactly: (n sum x^2 - (sum x)^2)
  // / (n (n - 1)).
  const double n = 4;
  // The sums and products here are whole numbers below 2^53, so the expected variance has an exact
  // numerator and is rounded only in the division and the root.
  const double sum = 3 + 8 + 1e7;
  const double squares = 9 + 32 + 1e14;
  EXPECT_DOUBLE_EQ(*stats.Sd,
                   std::sqrt((n * squares - sum * sum) / (n * (n - 1))));
  StatsRow row;
  row.Measures.push_back(stats);
  // mean, then min and max, as their statistics are listed.
  EXPECT_EQ(Text(MeasureStatValues[column][0](row)), "2500002.75");
  // Index 4 is the minimum and 8 the maximum, counting mean, sd, low, high, min, q1, median, q3,
  // max from 0. The ends of a whole column are whole values themselves, while its mean may have a
  // fraction.
  EXPECT_EQ(MeasureStatValues[column][4](row).Of, TableValue::Kind::Whole);
  EXPECT_EQ(Text(MeasureStatValues[column][8](row)), "10000000");
}

TEST(MeasureStats, ColumnsFollowTheRowsMeasureColumnsWithTheOrdersMoments) {
  MeasureSet measures;
  measures.Add(Measure::Order);
  measures.Add(Measure::Interface);
  const std::string header = CsvHeader(StatsColumnsOf({}, measures));
  const std::string people = CsvHeader(Chosen(StatsColumns, SweptAxes{}));
  // This has to be an ASSERT: if the header were shorter than the leading columns, the substr
  // below would throw.
  ASSERT_EQ(header.substr(0, people.size()), people);
  // The interface comes first although the order was added first, so the columns keep a fixed
  // order of their own. The moments and the cumulant follow the order's statistics alone.
  EXPECT_EQ(header.substr(people.size()),
            ",interface_mean,interface_sd,interface_low,interface_high,"
            "interface_min,interface_q1,interface_median,interface_q3,"
            "interface_max,order_mean,order_sd,order_low,order_high,"
            "order_min,order_q1,order_median,order_q3,order_max,order_m2,"
            "order_m4,binder");
  EXPECT_EQ(CsvHeader(StatsColumnsOf({}, {})), people);
}

}  // namespace
