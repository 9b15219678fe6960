// What the charts keep and how their axes are cut: the points of a long run
// on either generation scale, and round ticks for any span of data.
#include <gtest/gtest.h>

#include <QString>
#include <QValueAxis>
#include <cmath>
#include <set>
#include <vector>

#include "ChartAxes.h"
#include "Decimated.h"

namespace {

struct KeptCase {
  const char* Name;
  Decimated::Scale Scale;
  std::int64_t Last;
  std::int64_t EveryUpTo;  // every generation 1..EveryUpTo is kept
  std::size_t MostPoints;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.Name; }

class KeptPoints : public testing::TestWithParam<KeptCase> {};

// A zig-zag turns every generation: a column that holds two generations
// keeps only its extremes, so a generation is kept whole only where it has
// a column of its own.
TEST_P(KeptPoints, FollowTheAxisScale) {
  constexpr std::int64_t Columns = 900;
  Decimated series(0, GetParam().Last, Columns, GetParam().Scale);
  for (std::int64_t x = 0; x <= GetParam().Last; ++x) {
    series.Add(x, static_cast<std::int32_t>(x % 2 == 0 ? 1000 + x : 1000 - x));
  }
  std::set<std::int64_t> kept;
  for (const Decimated::Point& point : series.Points()) {
    kept.insert(point.X);
  }
  for (std::int64_t x = 1; x <= GetParam().EveryUpTo; ++x) {
    EXPECT_EQ(kept.count(x), 1U) << "generation " << x;
  }
  EXPECT_LE(kept.size(), GetParam().MostPoints);
  if (GetParam().Scale == Decimated::Scale::Logarithmic) {
    EXPECT_EQ(kept.count(0), 0U)
        << "generation 0 has no place on a logarithmic axis";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, KeptPoints,
    testing::Values(
        // ln(1 + 1/x) is wider than a column (ln(100000) / 900) up to x = 77.
        KeptCase{"LogarithmicKeepsTheEarlyGenerations",
                 Decimated::Scale::Logarithmic, 100'000, 77, 1800},
        // A linear column is 112 generations wide: the first are one column.
        KeptCase{"LinearCutsInEqualSpans", Decimated::Scale::Linear, 100'000, 0,
                 1800},
        KeptCase{"AShortRunIsKeptWhole", Decimated::Scale::Logarithmic, 300,
                 300, 301}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(KeptPoints, LinearKeepsOnlyTheExtremesOfTheFirstColumn) {
  Decimated series(0, 100'000, 900);
  for (std::int64_t x = 0; x <= 111; ++x) {
    series.Add(x, static_cast<std::int32_t>(x % 2 == 0 ? 1000 + x : 1000 - x));
  }
  EXPECT_EQ(series.Points().size(), 2U);
}

struct AxisCase {
  const char* Name;
  double Low;
  double High;
  bool Whole;
  bool FromZero;
  std::vector<double> Ticks;  // expected, low to high
};

void PrintTo(const AxisCase& c, std::ostream* out) { *out << c.Name; }

class RoundTicks : public testing::TestWithParam<AxisCase> {};

TEST_P(RoundTicks, AreRoundAndInsideTheFittedRange) {
  const AxisCase& c = GetParam();
  std::unique_ptr<QValueAxis> axis(
      RoundAxis("x", c.Low, c.High, c.Whole, c.FromZero));
  std::vector<double> ticks;
  // Each tick the step after the one before, and labelled, as Qt does.
  for (double tick = axis->tickAnchor(); tick <= axis->max();
       tick += axis->tickInterval()) {
    ticks.push_back(std::round(tick * 1000) / 1000);
    const QString label =
        QString::asprintf(axis->labelFormat().toLatin1().constData(), tick);
    EXPECT_FALSE(label.startsWith('-') && label.toDouble() == 0)
        << label.toStdString();
  }
  EXPECT_EQ(ticks, c.Ticks);
  EXPECT_EQ(axis->min(), c.Low);
  EXPECT_EQ(axis->labelFormat(), c.Whole ? "%.0f" : "%.1f");
}

INSTANTIATE_TEST_SUITE_P(
    Spans, RoundTicks,
    testing::Values(
        AxisCase{"ThirtyGenerations",
                 0,
                 30,
                 true,
                 false,
                 {0, 5, 10, 15, 20, 25, 30}},
        AxisCase{"AnEmptyLand", 0, 0, true, true, {0, 1}},
        AxisCase{"AFewPeople", 0, 3, true, true, {0, 1, 2, 3}},
        AxisCase{
            "ALateShortRun", 40, 45, true, false, {40, 41, 42, 43, 44, 45}},
        AxisCase{"ManyPeople",
                 0,
                 7654,
                 true,
                 true,
                 {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000}},
        AxisCase{"AShare", 0, 1, false, false, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        AxisCase{"AnOrderAcrossZero",
                 -0.8,
                 0.2,
                 false,
                 false,
                 {-0.8, -0.6, -0.4, -0.2, 0, 0.2}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
