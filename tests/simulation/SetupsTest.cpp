/*
 * Runs the set-ups and the click on a cell against real lands and compares cells, populations,
 * random state and reports with answers worked out separately. Most set-up tests start from a land
 * already in use, so a field that is not reset shows up, and a recording view keeps the reports in
 * the order they came. The random set-up is checked by replay: a second generator with the same
 * seed draws once per cell, column by column, and must end in the same state. The last test holds
 * land shapes to their bounds.
 */
#include "Setups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "LandGrid.h"
#include "RecordingView.h"

namespace {

constexpr int WindowCells = LandSize * LandSize;

// A land with something in every field, so that a set-up must overwrite it.
Land UsedLand(LandShape shape = {}) {
  Land land(shape);
  // The two layers get different groups, so a test can tell whether a set-up wrote the next layer
  // or left it as it was.
  SetCurrentCells(land, Filled(land, CellState::GroupB).data());
  SetNextCells(land, Filled(land, CellState::GroupA));
  // Neither number fits the cells, which are all B, so a set-up that added to the old counters
  // instead of setting them would end wrong: all A would give 10017, not 10000.
  land.PopulationA = 17;
  land.PopulationB = -3;
  land.Iterations = 42;
  land.BirthThreshold = 6;
  return land;
}

// Call this after the set-up, since it reads the finished land. It shows that the view was told
// what the land holds, in order, not that the land itself is right; the checks on the cells do
// that.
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
  // The pointer types of this field and the next pick the overload with a view or the one without,
  // so the same function name can stand in both.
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

  EXPECT_EQ(CountCells(CurrentCells(land), c.Fill), WindowCells);
  EXPECT_EQ(CountCells(NextCells(land), c.NextFill), WindowCells);
  EXPECT_EQ(land.PopulationA, c.PopulationA);
  EXPECT_EQ(land.PopulationB, c.PopulationB);
  EXPECT_EQ(land.Iterations, 0);
  EXPECT_EQ(land.BirthThreshold, 6);
  EXPECT_EQ(view.Reports, ExpectedReports(land));

  // A fresh used land, so the overload without a view has to do the whole work itself.
  Land unwatched = UsedLand();
  c.Unwatched(unwatched);
  EXPECT_EQ(CurrentCells(unwatched), CurrentCells(land));
  EXPECT_EQ(NextCells(unwatched), NextCells(land));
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

  // Six cells down column 0, written out by hand. The replay below uses the same generator and
  // would change along with it, so this line is what pins the actual draws.
  EXPECT_EQ(ReadGrid(land, 0, 0, 1, 6), Grid({"A", ".", "B", "A", ".", "."}));
  RandomSource expected;
  SeedRandom(expected, 1);
  // The copy does the drawing and `expected` stays at the seed, so that the draws can be counted
  // from there to where the set-up stopped.
  RandomSource drawn = expected;
  const Land::Layer cells = CurrentCells(land);
  for (int i = 0; i < WindowCells; ++i) {
    ASSERT_EQ(cells[i], RandomBelow(drawn, 3)) << "cell " << i;
  }
  EXPECT_EQ(random.State, drawn.State);
  EXPECT_EQ(DrawsBetween(expected, random), WindowCells);
  EXPECT_EQ(land.PopulationA,
            CountCells(CurrentCells(land), CellState::GroupA));
  EXPECT_EQ(land.PopulationB,
            CountCells(CurrentCells(land), CellState::GroupB));
  EXPECT_EQ(land.PopulationA + land.PopulationB +
                CountCells(CurrentCells(land), CellState::Empty),
            WindowCells);
  EXPECT_EQ(CountCells(NextCells(land), CellState::GroupA), WindowCells);
  EXPECT_EQ(land.Iterations, 0);
  EXPECT_EQ(view.Reports, ExpectedReports(land));

  Land unwatched = UsedLand();
  RandomSource unwatchedRandom;
  RandomPeople(unwatched, unwatchedRandom, 1);
  EXPECT_EQ(CurrentCells(unwatched), CurrentCells(land));
  EXPECT_EQ(NextCells(unwatched), NextCells(land));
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
  // Moves the generator one more step away from where the first land began, so equal layouts show
  // that the set-up seeds afresh and ignores the earlier state.
  NextRandom(random);
  RandomPeople(second, random, view, 1'800'000'000U);
  RandomPeople(later, random, view, 1'800'000'001U);
  EXPECT_EQ(CurrentCells(first), CurrentCells(second));
  EXPECT_NE(CurrentCells(first), CurrentCells(later));
}

TEST(CycleCell, CyclesThroughTheThreeStatesAndKeepsTheCountersTrue) {
  Land land;
  SetNextCells(land, Filled(land, CellState::GroupB));
  const Land::Layer next = NextCells(land);
  struct Turn {
    CellState State;
    std::int32_t PopulationA;
    std::int32_t PopulationB;
  };
  for (const Turn& turn :
       {Turn{CellState::GroupA, 1, 0}, Turn{CellState::GroupB, 0, 1},
        Turn{CellState::Empty, 0, 0}}) {
    // From empty to A adds one to A, from A to B moves the person over, and from B to empty takes
    // them off, so three clicks bring both counters back to 0.
    EXPECT_EQ(CycleCell(land, 99, 0), turn.State);
    EXPECT_EQ(CurrentCell(land, 99, 0), turn.State);
    EXPECT_EQ(land.PopulationA, turn.PopulationA);
    EXPECT_EQ(land.PopulationB, turn.PopulationB);
  }
  EXPECT_EQ(CountCells(CurrentCells(land), CellState::Empty), WindowCells);
  EXPECT_EQ(NextCells(land), next);
}

TEST(CycleCell, HandEditsOnAFullLandStayTrue) {
  Land land;
  NullView view;
  AllGroupA(land, view);
  CycleCell(land, 3, 4);
  CycleCell(land, 3, 4);
  CycleCell(land, 50, 50);
  // Cell (3, 4) goes from A to B to empty and (50, 50) from A to B: two fewer in A, 10000 - 2 =
  // 9998, and one B.
  EXPECT_EQ(land.PopulationA, WindowCells - 2);
  EXPECT_EQ(land.PopulationB, 1);
}

// The set-ups on lands of other shapes, each used first: every cell set and
// reported in scan order, and the random set-up's draws in scan order, also
// past its last whole round of chains (7 x 5 is eight rounds of four cells
// and three more).
class SetupsAtAnyShape : public testing::TestWithParam<LandShape> {};

TEST_P(SetupsAtAnyShape, FillEveryCellAndReportThemInScanOrder) {
  const int cells = CellsOf(GetParam());
  struct Fill {
    void (*Setup)(Land&, LandView&);
    CellState State;
  };
  for (const Fill fill :
       {Fill{EmptyLand, CellState::Empty}, Fill{AllGroupA, CellState::GroupA},
        Fill{AllGroupB, CellState::GroupB}}) {
    Land land = UsedLand(GetParam());
    RecordingView view;
    fill.Setup(land, view);
    EXPECT_EQ(CountCells(CurrentCells(land), fill.State), cells);
    EXPECT_EQ(land.PopulationA, fill.State == CellState::GroupA ? cells : 0);
    EXPECT_EQ(land.PopulationB, fill.State == CellState::GroupB ? cells : 0);
    EXPECT_EQ(view.Reports, ExpectedReports(land));
  }
}

TEST_P(SetupsAtAnyShape, RandomPeopleDrawsOncePerCellInScanOrder) {
  Land land = UsedLand(GetParam());
  RandomSource random;
  RecordingView view;
  RandomPeople(land, random, view, 1);
  RandomSource drawn;
  SeedRandom(drawn, 1);
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      ASSERT_EQ(static_cast<int>(CurrentCell(land, x, y)),
                RandomBelow(drawn, 3))
          << "cell " << x << ", " << y;
    }
  }
  EXPECT_EQ(random.State, drawn.State);
  EXPECT_EQ(land.PopulationA,
            CountCells(CurrentCells(land), CellState::GroupA));
  EXPECT_EQ(land.PopulationB,
            CountCells(CurrentCells(land), CellState::GroupB));
  EXPECT_EQ(view.Reports, ExpectedReports(land));
}

TEST_P(SetupsAtAnyShape, AClickOnTheLastCellCyclesIt) {
  Land land(GetParam());
  EXPECT_EQ(CycleCell(land, land.Width() - 1, land.Height() - 1),
            CellState::GroupA);
  // Cells lie column after column: on 7 x 5 the click at (6, 4) must reach index 6 * 5 + 4 = 34,
  // the last. Multiplying x by the width instead would give 46, past the end.
  EXPECT_EQ(CurrentCells(land).back(),
            static_cast<std::uint8_t>(CellState::GroupA));
  EXPECT_EQ(land.PopulationA, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SetupsAtAnyShape,
                         testing::Values(LandShape{7, 5}, LandShape{3, 3},
                                         LandShape{4096, 3},
                                         LandShape{5, 4096}),
                         [](const auto& info) {
                           return std::to_string(info.param.Width) + "x" +
                                  std::to_string(info.param.Height);
                         });

// The first draws of the second 1 are those of the window's land (above),
// taken five to a column.
TEST(RandomPeople, FillsASmallLandColumnByColumn) {
  Land land(LandShape{7, 5});
  RandomSource random;
  RandomPeople(land, random, 1);
  // Column 0 takes five draws and the sixth falls to (1, 0), while on the window's land it was
  // still in column 0.
  EXPECT_EQ(ReadGrid(land, 0, 0, 1, 5), Grid({"A", ".", "B", "A", "."}));
  EXPECT_EQ(CurrentCell(land, 1, 0), CellState::Empty);
}

TEST(Land, IsMadeOnlyWithinItsBounds) {
  // The first four shapes put one side just outside 3 to 4096 and keep the other within it, so
  // neither side's check can hide the other's.
  for (const LandShape shape :
       {LandShape{2, 100}, LandShape{100, 2}, LandShape{4097, 3},
        LandShape{3, 4097}, LandShape{0, 0}, LandShape{-3, 5}}) {
    EXPECT_THROW(Land{shape}, std::invalid_argument)
        << shape.Width << " x " << shape.Height;
  }
  const Land largest(LandShape{MostLandSide, MostLandSide});
  EXPECT_EQ(largest.Cells(), 4096 * 4096);
  EXPECT_EQ(CurrentCells(largest).size(), 4096U * 4096U);
  const Land smallest(LandShape{3, 3});
  EXPECT_EQ(CurrentCells(smallest).size(), 9U);
}

}  // namespace
