/*
 * Checks how one generation of a land follows from the last, on layouts small enough to work out
 * by hand and on lands filled uniformly. A layout is placed, ComputeNextGeneration writes the new
 * cells beside the current ones and moves the population counters, and a commit then makes them
 * current and reports the changes to a view. Order matters: counters and random state are noted
 * after the layout is placed and before the computation, and the two layers are compared before
 * the commit makes them equal. Neighbour counting across the edges is tested by itself.
 */
#include "GenerationRule.h"

#include <gtest/gtest.h>

#include "LandGrid.h"
#include "RecordingView.h"
#include "Setups.h"

namespace {

// One generation of a small layout on otherwise empty land, of the window's
// shape and rule unless the case gives others: the grid before, the grid
// after, how the counters move and how many draws are made.
struct RuleCase {
  // Becomes the last part of the test's name, so it must be unique and hold no spaces or
  // punctuation.
  const char* Name;
  // A case that leaves out the shape or the rule gets the default one. Designated initialisers
  // must follow the order of the fields, so moving a field here means moving it in the cases too.
  LandShape Shape{};
  RuleFamily Rule{};
  // At 10 each draw gives a birth and at 0 none does. The cases use only these two values, so
  // their outcome does not depend on the random numbers.
  std::int32_t Threshold;
  // The land cell under the grid's first character. The grid may run over an edge: from 98 on a
  // land 100 wide, its third column falls on x = 0.
  int OriginX;
  int OriginY;
  // Strings are rows (y) and characters are columns (x). Both grids must have the same size, since
  // the size of Before is also used to read back After.
  Grid Before;
  Grid After;
  // Born minus died: a lone A that dies while its eight neighbours become A gives 7.
  std::int32_t ChangeA;
  std::int32_t ChangeB;
  // Counts the empty cells with unequal numbers of A and B around them, whether or not a birth
  // follows.
  int Draws;
};
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.Name; }

// The parameterised tests run under the name Layouts/GenerationRule, so the plain TEST of the same
// suite name below does not clash with this fixture.
class GenerationRule : public testing::TestWithParam<RuleCase> {};

TEST_P(GenerationRule, AdvancesTheLayoutByOneGeneration) {
  const RuleCase& c = GetParam();
  Land land(c.Shape);
  land.Rule = c.Rule;
  PlaceGrid(land, c.OriginX, c.OriginY, c.Before);
  SetBirthThreshold(land, c.Threshold);
  // Read after the grid is placed, so that the differences below hold the generation's births and
  // deaths and not the placed people.
  const std::int32_t populationA = land.PopulationA;
  const std::int32_t populationB = land.PopulationB;
  RandomSource random;
  SeedRandom(random, 1);
  // A copy of the generator before the generation, from which DrawsBetween finds how many numbers
  // were taken.
  const RandomSource before = random;
  const int width = static_cast<int>(c.Before.front().size());
  const int height = static_cast<int>(c.Before.size());

  const GenerationResult result = ComputeNextGeneration(land, random);
  EXPECT_EQ(ReadGrid(land, c.OriginX, c.OriginY, width, height), c.Before)
      << "the current layer is only read";
  // The counters already stand at the new generation here, before the commit, while the current
  // cells are still the old ones.
  EXPECT_EQ(land.PopulationA - populationA, c.ChangeA);
  EXPECT_EQ(land.PopulationB - populationB, c.ChangeB);
  EXPECT_EQ(DrawsBetween(before, random), c.Draws);
  // Births and deaths come back separately, so only their difference can be held to the case's net
  // change.
  EXPECT_EQ(result.BornA - result.DiedA, c.ChangeA);
  EXPECT_EQ(result.BornB - result.DiedB, c.ChangeB);
  EXPECT_EQ(result.Draws, c.Draws);
  const Land::Layer current = CurrentCells(land);
  const Land::Layer next = NextCells(land);
  // Counted by hand before the commit, because afterwards the layers are equal and nothing would
  // differ. The commit must return this same number.
  int differing = 0;
  for (int i = 0; i < land.Cells(); ++i) {
    differing += static_cast<int>(current[i] != next[i]);
  }

  NullView view;
  EXPECT_EQ(CommitGeneration(land, view), differing);
  EXPECT_EQ(ReadGrid(land, c.OriginX, c.OriginY, width, height), c.After);
  EXPECT_EQ(CurrentCells(land), NextCells(land));
  // Counts the whole land, not just the grid, so a stray birth elsewhere shows up as a mismatch
  // with the counter.
  EXPECT_EQ(CountCells(CurrentCells(land), CellState::GroupA), land.PopulationA)
      << "nothing outside the grid may change";
  EXPECT_EQ(CountCells(CurrentCells(land), CellState::GroupB),
            land.PopulationB);
}

// The draws can be counted on the grid. In the tie case, A and B stand side by side: the two cells
// above and the two below them touch both, see one of each and draw nothing, while the three cells
// to the left see only A and the three to the right only B, which makes 6 draws. The A has one B
// beside it, fewer than the three it needs, and dies; the B has one A, fewer than three, and
// stays.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GenerationRule,
    testing::Values(
        RuleCase{.Name = "NobodyMeansNoChangeAndNoDraws",
                 .Threshold = 10,
                 .OriginX = 0,
                 .OriginY = 0,
                 .Before = {"...", "...", "..."},
                 .After = {"...", "...", "..."},
                 .ChangeA = 0,
                 .ChangeB = 0,
                 .Draws = 0},
        RuleCase{.Name = "LoneBSurvivesAndFillsItsNeighbourhood",
                 .Threshold = 10,
                 .OriginX = 40,
                 .OriginY = 40,
                 .Before = {".....", ".....", "..B..", ".....", "....."},
                 .After = {".....", ".BBB.", ".BBB.", ".BBB.", "....."},
                 .ChangeA = 0,
                 .ChangeB = 8,
                 .Draws = 8},
        RuleCase{.Name = "LoneADiesAndItsNeighboursBecomeA",
                 .Threshold = 10,
                 .OriginX = 40,
                 .OriginY = 40,
                 .Before = {".....", ".....", "..A..", ".....", "....."},
                 .After = {".....", ".AAA.", ".A.A.", ".AAA.", "....."},
                 .ChangeA = 7,
                 .ChangeB = 0,
                 .Draws = 8},
        RuleCase{.Name = "ThresholdZeroDrawsForEveryMajorityButGivesNoBirth",
                 .Threshold = 0,
                 .OriginX = 40,
                 .OriginY = 40,
                 .Before = {".....", ".....", "..B..", ".....", "....."},
                 .After = {".....", ".....", "..B..", ".....", "....."},
                 .ChangeA = 0,
                 .ChangeB = 0,
                 .Draws = 8},
        RuleCase{.Name = "TiesDrawNothingAndStrictMajoritiesDrawOnce",
                 .Threshold = 0,
                 .OriginX = 10,
                 .OriginY = 10,
                 .Before = {"......", "......", "..AB..", "......", "......"},
                 .After = {"......", "......", "...B..", "......", "......"},
                 .ChangeA = -1,
                 .ChangeB = 0,
                 .Draws = 6},
        RuleCase{.Name = "BDiesWithThreeANeighboursAndALoneAWithout",
                 .Threshold = 0,
                 .OriginX = 10,
                 .OriginY = 10,
                 .Before = {".....", ".AAA.", "..B..", "....."},
                 .After = {".....", ".....", ".....", "....."},
                 .ChangeA = -3,
                 .ChangeB = -1,
                 .Draws = 14},
        RuleCase{.Name = "ASurvivesWithThreeBNeighboursAndBWithOneA",
                 .Threshold = 0,
                 .OriginX = 10,
                 .OriginY = 10,
                 .Before = {".....", ".BBB.", "..A..", "....."},
                 .After = {".....", ".BBB.", "..A..", "....."},
                 .ChangeA = 0,
                 .ChangeB = 0,
                 .Draws = 14},
        RuleCase{.Name = "EdgesWrapAndTheCornersAreNeighbours",
                 .Threshold = 10,
                 .OriginX = 98,
                 .OriginY = 98,
                 .Before = {"....", "....", "..B.", "...."},
                 .After = {"....", ".BBB", ".BBB", ".BBB"},
                 .ChangeA = 0,
                 .ChangeB = 8,
                 .Draws = 8},
        RuleCase{.Name = "ASurvivesWithAsFewBNeighboursAsTheRuleAsks",
                 .Rule = {.ASurvivesWith = 2, .BDiesWith = 9},
                 .Threshold = 0,
                 .OriginX = 10,
                 .OriginY = 10,
                 .Before = {"....", ".BB.", ".A..", "...."},
                 .After = {"....", ".BB.", ".A..", "...."},
                 .ChangeA = 0,
                 .ChangeB = 0,
                 .Draws = 10},
        RuleCase{.Name = "AAmongEightBDiesWhereTheRuleAsksNine",
                 .Rule = {.ASurvivesWith = 9, .BDiesWith = 3},
                 .Threshold = 0,
                 .OriginX = 10,
                 .OriginY = 10,
                 .Before = {".....", ".BBB.", ".BAB.", ".BBB.", "....."},
                 .After = {".....", ".BBB.", ".B.B.", ".BBB.", "....."},
                 .ChangeA = -1,
                 .ChangeB = 0,
                 .Draws = 16},
        RuleCase{.Name = "ALoneAStaysWhereTheRuleAsksNone",
                 .Rule = {.ASurvivesWith = 0, .BDiesWith = 3},
                 .Threshold = 0,
                 .OriginX = 40,
                 .OriginY = 40,
                 .Before = {"...", ".A.", "..."},
                 .After = {"...", ".A.", "..."},
                 .ChangeA = 0,
                 .ChangeB = 0,
                 .Draws = 8},
        RuleCase{.Name = "ALoneBDiesWhereTheRuleAsksNoA",
                 .Rule = {.ASurvivesWith = 3, .BDiesWith = 0},
                 .Threshold = 0,
                 .OriginX = 40,
                 .OriginY = 40,
                 .Before = {"...", ".B.", "..."},
                 .After = {"...", "...", "..."},
                 .ChangeA = 0,
                 .ChangeB = -1,
                 .Draws = 8},
        RuleCase{.Name = "BAmongEightAStaysWhereTheRuleAsksNine",
                 .Rule = {.ASurvivesWith = 3, .BDiesWith = 9},
                 .Threshold = 0,
                 .OriginX = 10,
                 .OriginY = 10,
                 .Before = {".....", ".AAA.", ".ABA.", ".AAA.", "....."},
                 .After = {".....", ".....", "..B..", ".....", "....."},
                 .ChangeA = -8,
                 .ChangeB = 0,
                 .Draws = 16},
        RuleCase{.Name = "EdgesWrapOnASmallLand",
                 .Shape = {.Width = 7, .Height = 5},
                 .Threshold = 10,
                 .OriginX = 5,
                 .OriginY = 3,
                 .Before = {"...", ".B.", "..."},
                 .After = {"BBB", "BBB", "BBB"},
                 .ChangeA = 0,
                 .ChangeB = 8,
                 .Draws = 8},
        RuleCase{.Name = "OnTheSmallestLandEveryCellNeighboursEveryOther",
                 .Shape = {.Width = 3, .Height = 3},
                 .Threshold = 10,
                 .OriginX = 0,
                 .OriginY = 0,
                 .Before = {"A..", "...", "..."},
                 .After = {".AA", "AAA", "AAA"},
                 .ChangeA = 7,
                 .ChangeB = 0,
                 .Draws = 8}),
    [](const auto& info) { return std::string(info.param.Name); });

// The A lands on (0, 0) because the grid starts at (99, 99) and wraps. No threshold or seed is
// set, so the eight expected births rest on the defaults of Land and RandomSource.
TEST(GenerationRule, CommitReportsPopulationsFirstThenChangedCellsInScanOrder) {
  Land land;
  PlaceGrid(land, 99, 99, {"...", ".A.", "..."});
  RandomSource random;
  ComputeNextGeneration(land, random);
  RecordingView view;
  CommitGeneration(land, view);
  // Scan order runs through y within each x. The neighbours at -1 wrap to 99 and so come last in
  // their column, and the populations are already the new ones: the A died and eight were born.
  const std::vector<Report> expected = {
      PopulationsReport(8, 0),
      CellReport(0, 0, CellState::Empty),
      CellReport(0, 1, CellState::GroupA),
      CellReport(0, 99, CellState::GroupA),
      CellReport(1, 0, CellState::GroupA),
      CellReport(1, 1, CellState::GroupA),
      CellReport(1, 99, CellState::GroupA),
      CellReport(99, 0, CellState::GroupA),
      CellReport(99, 1, CellState::GroupA),
      CellReport(99, 99, CellState::GroupA),
  };
  EXPECT_EQ(view.Reports, expected);
}

struct WholeLandCase {
  const char* Name;
  void (*Setup)(Land&, LandView&);
  // There is no such field for B, whose number must stay the same in each of these cases.
  std::int32_t ChangeA;
  int Reports;  // cells reported by the commit
};
void PrintTo(const WholeLandCase& c, std::ostream* out) { *out << c.Name; }

class WholeLand : public testing::TestWithParam<WholeLandCase> {};

// No draw is due on a full land, which has no empty cell, nor on an empty one, where each cell
// sees none of either group and so has a tie.
TEST_P(WholeLand, FullLayoutsChangeAtOnceOrNotAtAllWithoutDraws) {
  const WholeLandCase& c = GetParam();
  Land land;
  NullView ignored;
  // The setup reports to a view of its own, so that the recording view below holds the commit's
  // reports alone.
  c.Setup(land, ignored);
  const std::int32_t populationA = land.PopulationA;
  const std::int32_t populationB = land.PopulationB;
  RandomSource random;
  const RandomSource before = random;
  ComputeNextGeneration(land, random);
  RecordingView view;
  CommitGeneration(land, view);
  EXPECT_EQ(land.PopulationA - populationA, c.ChangeA);
  EXPECT_EQ(land.PopulationB, populationB);
  // The one extra report is the populations, which come even when no cell has changed.
  EXPECT_EQ(view.Reports.size(), static_cast<std::size_t>(c.Reports) + 1);
  EXPECT_EQ(random.State, before.State);
  EXPECT_EQ(CountCells(CurrentCells(land), CellState::GroupA),
            land.PopulationA);
}

// On a land full of A no cell has a B beside it, so all die at once. On a land full of B no cell
// has an A beside it, so none dies.
INSTANTIATE_TEST_SUITE_P(
    Setups, WholeLand,
    testing::Values(WholeLandCase{"AllGroupADiesInOneGeneration", AllGroupA,
                                  -LandSize* LandSize, LandSize* LandSize},
                    WholeLandCase{"AllGroupBStaysAsItIs", AllGroupB, 0, 0},
                    WholeLandCase{"EmptyLandStaysEmpty", EmptyLand, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CountNeighbours, WrapsAroundEdgesAndCorners) {
  Land land;
  // Puts A on (99, 99) and (0, 0), and B on (0, 99) and (99, 0): four cells that touch only across
  // the edges.
  PlaceGrid(land, 99, 99, {"AB", "BA"});
  struct Case {
    int X;
    int Y;
    int GroupA;
    int GroupB;
  };
  // The cell itself is not counted: (0, 0) holds an A, yet sees one A, at (99, 99), and two B. (1,
  // 1) and (98, 98) each touch just the nearest A, and (50, 50) is far from them all.
  for (const Case& c : {Case{0, 0, 1, 2}, Case{99, 99, 1, 2}, Case{1, 1, 1, 0},
                        Case{98, 98, 1, 0}, Case{50, 50, 0, 0}}) {
    const NeighbourCounts counts = CountNeighbours(land, c.X, c.Y);
    EXPECT_EQ(counts.GroupA, c.GroupA) << c.X << ", " << c.Y;
    EXPECT_EQ(counts.GroupB, c.GroupB) << c.X << ", " << c.Y;
  }
}

}  // namespace
