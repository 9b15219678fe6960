// The curves a survival chart draws of hand-made tables: where each starts
// and ends, where runs are marked censored, and the runs at risk between
// the table's rows.
#include <gtest/gtest.h>

#include <vector>

#include "SurvivalPaths.h"

namespace {

const DesignPoint Point{.Slider = 4};

SurvivalRow Row(std::int64_t generation, std::uint64_t atRisk,
                std::uint64_t died, double survival) {
  return {.Point = Point,
          .Group = 1,
          .Generation = generation,
          .AtRisk = atRisk,
          .Died = died,
          .Survival = survival,
          .Low = survival,
          .High = survival};
}

struct PathCase {
  const char* Name;
  std::vector<SurvivalRow> Rows;  // group B's
  std::int64_t From;              // the axis's start
  double Start;                   // the level there
  std::vector<QPointF> Censored;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.Name; }

class Paths : public testing::TestWithParam<PathCase> {};

TEST_P(Paths, RunFromTheAxisStartToTheEndWithTheCensoredMarked) {
  constexpr std::int64_t Last = 50;
  const std::vector<SurvivalPath> paths =
      SurvivalPaths({Point}, GetParam().Rows, GetParam().From, Last);
  ASSERT_EQ(paths.size(), 2U);
  // Group A has no rows: level at 1 over the whole axis, nothing marked.
  EXPECT_EQ(paths[0].Estimate,
            (std::vector<QPointF>{{double(GetParam().From), 1}, {Last, 1}}));
  EXPECT_TRUE(paths[0].Censored.empty());
  const SurvivalPath& b = paths[1];
  EXPECT_EQ(b.Estimate.front(), QPointF(GetParam().From, GetParam().Start));
  EXPECT_EQ(b.Estimate.back().x(), Last);
  EXPECT_EQ(b.Estimate.back().y(), GetParam().Rows.back().Survival);
  EXPECT_EQ(b.Censored, GetParam().Censored);
  for (std::size_t i = 1; i < b.Estimate.size(); ++i) {
    EXPECT_LE(b.Estimate[i - 1].x(), b.Estimate[i].x()) << i;
    EXPECT_GE(b.Estimate[i - 1].y(), b.Estimate[i].y()) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Paths,
    testing::Values(
        PathCase{"SomeAliveAtTheEnd",
                 {Row(0, 10, 0, 1), Row(3, 10, 5, 0.5), Row(50, 5, 0, 0.5)},
                 0,
                 1,
                 {{50, 0.5}}},
        PathCase{"AllDeadByTheEnd",
                 {Row(0, 10, 0, 1), Row(3, 10, 10, 0), Row(50, 0, 0, 0)},
                 0,
                 1,
                 {}},
        // Two runs leave the risk set after generation 3 besides its
        // deaths.
        PathCase{"CensoredBetweenRows",
                 {Row(0, 10, 0, 1), Row(3, 10, 2, 0.8), Row(7, 6, 3, 0.4),
                  Row(50, 3, 0, 0.4)},
                 0,
                 1,
                 {{3, 0.8}, {50, 0.4}}},
        // A group absent at the start in some runs: on a logarithmic
        // axis, from generation 1, the curve starts below 1.
        PathCase{"DeathsBeforeALogarithmicAxisStarts",
                 {Row(0, 10, 4, 0.6), Row(9, 6, 3, 0.3), Row(50, 3, 0, 0.3)},
                 1,
                 0.6,
                 {{50, 0.3}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Paths, CountTheRunsAtRiskOfTheNextRow) {
  const std::vector<SurvivalPath> paths =
      SurvivalPaths({Point},
                    {Row(0, 10, 0, 1), Row(3, 10, 2, 0.8), Row(7, 6, 3, 0.4),
                     Row(50, 3, 0, 0.4)},
                    0, 50);
  for (const auto& [generation, atRisk] :
       std::vector<std::pair<std::int64_t, std::uint64_t>>{
           {0, 10}, {3, 10}, {4, 6}, {7, 6}, {8, 3}, {50, 3}, {51, 0}}) {
    EXPECT_EQ(AtRiskAt(paths[1], generation), atRisk) << generation;
  }
}

}  // namespace
