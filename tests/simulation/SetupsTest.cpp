#include "Setups.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "LandGrid.h"
#include "RecordingView.h"

namespace {

constexpr int WindowCells = LandSize * LandSize;

// A land with something in every field, so that a set-up must overwrite it.
Land UsedLand() {
  Land land;
  std::ranges::fill(land.Current, static_cast<std::uint8_t>(CellState::GroupB));
  std::ranges::fill(land.Next, static_cast<std::uint8_t>(CellState::GroupA));
  land.PopulationA = 17;
  land.PopulationB = -3;
  land.Iterations = 42;
  land.BirthThreshold = 6;
  return land;
}

std::vector<Report> ExpectedReports(const Land& land) {
  std::vector<Report> reports;
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      reports.push_back(CellReport(x, y, CurrentCell(land, x, y)));
    }
  }
  reports.push_back(PopulationsReport(land.PopulationA, land.PopulationB));
  reports.push_back(IterationsReport(0));
  return reports;
}

struct FillCase {
  const char* Name;
  void (*Setup)(Land&, LandView&);
  void (*Unwatched)(Land&);
  CellState Fill;
  std::int32_t PopulationA;
  std::int32_t PopulationB;
  CellState NextFill;  // the used land's next layer is A
};
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.Name; }

class FillSetups : public testing::TestWithParam<FillCase> {};

TEST_P(FillSetups, FillTheLandAndReportEveryCellInScanOrder) {
  const FillCase& c = GetParam();
  Land land = UsedLand();
  RecordingView view;
  c.Setup(land, view);

  EXPECT_EQ(CountCells(land.Current, c.Fill), WindowCells);
  EXPECT_EQ(CountCells(land.Next, c.NextFill), WindowCells);
  EXPECT_EQ(land.PopulationA, c.PopulationA);
  EXPECT_EQ(land.PopulationB, c.PopulationB);
  EXPECT_EQ(land.Iterations, 0);
  EXPECT_EQ(land.BirthThreshold, 6);
  EXPECT_EQ(view.Reports, ExpectedReports(land));

  Land unwatched = UsedLand();
  c.Unwatched(unwatched);
  EXPECT_EQ(unwatched.Current, land.Current);
  EXPECT_EQ(unwatched.Next, land.Next);
  EXPECT_EQ(unwatched.PopulationA, land.PopulationA);
  EXPECT_EQ(unwatched.PopulationB, land.PopulationB);
  EXPECT_EQ(unwatched.Iterations, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, FillSetups,
    testing::Values(FillCase{"EmptyLandEmptiesBothLayers", EmptyLand, EmptyLand,
                             CellState::Empty, 0, 0, CellState::Empty},
                    FillCase{"AllGroupALeavesTheNextLayer", AllGroupA,
                             AllGroupA, CellState::GroupA, WindowCells, 0,
                             CellState::GroupA},
                    FillCase{"AllGroupBLeavesTheNextLayer", AllGroupB,
                             AllGroupB, CellState::GroupB, 0, WindowCells,
                             CellState::GroupA}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RandomPeople, SeedsFromTheClockAndDrawsOncePerCellInScanOrder) {
  Land land = UsedLand();
  RandomSource random;
  RecordingView view;
  RandomPeople(land, random, view, 1);

  EXPECT_EQ(ReadGrid(land, 0, 0, 1, 6), Grid({"A", ".", "B", "A", ".", "."}));
  RandomSource expected;
  SeedRandom(expected, 1);
  RandomSource drawn = expected;
  for (int i = 0; i < WindowCells; ++i) {
    ASSERT_EQ(land.Current[i], RandomBelow(drawn, 3)) << "cell " << i;
  }
  EXPECT_EQ(random.State, drawn.State);
  EXPECT_EQ(DrawsBetween(expected, random), WindowCells);
  EXPECT_EQ(land.PopulationA, CountCells(land.Current, CellState::GroupA));
  EXPECT_EQ(land.PopulationB, CountCells(land.Current, CellState::GroupB));
  EXPECT_EQ(land.PopulationA + land.PopulationB +
                CountCells(land.Current, CellState::Empty),
            WindowCells);
  EXPECT_EQ(CountCells(land.Next, CellState::GroupA), WindowCells);
  EXPECT_EQ(land.Iterations, 0);
  EXPECT_EQ(view.Reports, ExpectedReports(land));

  Land unwatched = UsedLand();
  RandomSource unwatchedRandom;
  RandomPeople(unwatched, unwatchedRandom, 1);
  EXPECT_EQ(unwatched.Current, land.Current);
  EXPECT_EQ(unwatched.Next, land.Next);
  EXPECT_EQ(unwatched.PopulationA, land.PopulationA);
  EXPECT_EQ(unwatched.PopulationB, land.PopulationB);
  EXPECT_EQ(unwatched.Iterations, 0);
  EXPECT_EQ(unwatchedRandom.State, random.State);
}

TEST(RandomPeople, SameSecondGivesTheSameLayoutAndAnotherSecondDoesNot) {
  Land first;
  Land second;
  Land later;
  RandomSource random;
  NullView view;
  RandomPeople(first, random, view, 1'800'000'000U);
  NextRandom(random);
  RandomPeople(second, random, view, 1'800'000'000U);
  RandomPeople(later, random, view, 1'800'000'001U);
  EXPECT_EQ(first.Current, second.Current);
  EXPECT_NE(first.Current, later.Current);
}

TEST(CycleCell, CyclesThroughTheThreeStatesAndKeepsTheCountersTrue) {
  Land land;
  std::ranges::fill(land.Next, static_cast<std::uint8_t>(CellState::GroupB));
  const Land::Layer next = land.Next;
  struct Turn {
    CellState State;
    std::int32_t PopulationA;
    std::int32_t PopulationB;
  };
  for (const Turn& turn :
       {Turn{CellState::GroupA, 1, 0}, Turn{CellState::GroupB, 0, 1},
        Turn{CellState::Empty, 0, 0}}) {
    EXPECT_EQ(CycleCell(land, 99, 0), turn.State);
    EXPECT_EQ(CurrentCell(land, 99, 0), turn.State);
    EXPECT_EQ(land.PopulationA, turn.PopulationA);
    EXPECT_EQ(land.PopulationB, turn.PopulationB);
  }
  EXPECT_EQ(CountCells(land.Current, CellState::Empty), WindowCells);
  EXPECT_EQ(land.Next, next);
}

TEST(CycleCell, HandEditsOnAFullLandStayTrue) {
  Land land;
  NullView view;
  AllGroupA(land, view);
  CycleCell(land, 3, 4);
  CycleCell(land, 3, 4);
  CycleCell(land, 50, 50);
  EXPECT_EQ(land.PopulationA, WindowCells - 2);
  EXPECT_EQ(land.PopulationB, 1);
}

}  // namespace
