// The measures of a land against a plain counting of the tests' own, cell
// by cell with wrap-around by arithmetic, and on hand-made lands against
// answers known by hand, on lands of several shapes: columns that fill
// their words to the bit, or not, or need more words than one. The derived
// measures' columns on hand-made lands against their values known by hand.
#include "Measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "CsvColumns.h"
#include "GenerationRule.h"
#include "LandGrid.h"
#include "PlainClusters.h"
#include "RowMeasures.h"
#include "Setups.h"

namespace {

// The side is added first because % keeps the sign of a negative number in C++: Wrap(-1, 5) is 4 %
// 5 = 4, not -1. This holds for an index down to -side.
int Wrap(int index, int side) { return (index + side) % side; }

CellState At(const Land& land, int x, int y) {
  return CurrentCell(land, Wrap(x, land.Width()), Wrap(y, land.Height()));
}

// Looks from each cell in four of the eight directions. The other four are the same pairs seen
// from the partner, so each pair is counted once and a land has 4 pairs per cell. This needs sides
// of at least 3: on a side of 2, left and right would be the same cell.
PairCounts PlainPairs(const Land& land) {
  PairCounts pairs;
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}}) {
        const CellState one = At(land, x, y);
        const CellState other = At(land, x + dx, y + dy);
        // A pair has no direction: A beside an empty cell counts as AE whichever of the two is
        // looked from. For two equal states both halves are the same test, and the || still counts
        // the pair once.
        const auto is = [&](CellState a, CellState b) {
          return (one == a && other == b) || (one == b && other == a);
        };
        pairs.AA += is(CellState::GroupA, CellState::GroupA) ? 1 : 0;
        pairs.BB += is(CellState::GroupB, CellState::GroupB) ? 1 : 0;
        pairs.AB += is(CellState::GroupA, CellState::GroupB) ? 1 : 0;
        pairs.AE += is(CellState::GroupA, CellState::Empty) ? 1 : 0;
        pairs.BE += is(CellState::GroupB, CellState::Empty) ? 1 : 0;
        pairs.EE += is(CellState::Empty, CellState::Empty) ? 1 : 0;
      }
    }
  }
  return pairs;
}

// Flood fill from every person not yet reached.
ClusterCounts PlainClusters(const Land& land) {
  // The counts start at zero and stay there for a group without people, which is what the empty
  // land's expected ClusterCounts{} relies on.
  ClusterCounts counts;
  for (const int size : PlainClusterSizes(land, CellState::GroupA)) {
    counts.ClustersA += 1;
    counts.LargestA = std::max(counts.LargestA, size);
    // The size is widened before the product, not after it: an int squared overflows from 46341
    // on.
    counts.SquaresA += std::int64_t{size} * size;
  }
  for (const int size : PlainClusterSizes(land, CellState::GroupB)) {
    counts.ClustersB += 1;
    counts.LargestB = std::max(counts.LargestB, size);
    counts.SquaresB += std::int64_t{size} * size;
  }
  return counts;
}

// One land and what is known of it. Where Pairs or Clusters is nullopt, that count is checked
// against the plain counting alone.
struct LandCase {
  const char* Name;
  LandShape Shape;
  // Gets a land of the given Shape with no people on it, so a case need only place its own;
  // AllEmpty does nothing at all.
  std::function<void(Land&)> Make;
  std::optional<PairCounts> Pairs;  // known by hand, where it is
  std::optional<ClusterCounts> Clusters;
};

// gtest finds this by argument-dependent lookup and names the case in its messages, instead of
// dumping the bytes of the struct.
void PrintTo(const LandCase& c, std::ostream* out) { *out << c.Name; }

// Sets each cell of the land, so nothing that stood there before remains.
void Fill(Land& land, const std::function<CellState(int, int)>& state) {
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      PlaceGrid(land, x, y, {std::string(1, CellLetter(state(x, y)))});
    }
  }
}

class LandMeasures : public testing::TestWithParam<LandCase> {};

// Checks in three ways: the counts under test against the plain ones, the two ways of counting
// pairs against each other, and both against hand-made answers where a case has them. The last
// would catch an error that the plain counting shared.
TEST_P(LandMeasures, AreThoseOfAPlainCounting) {
  const LandCase& c = GetParam();
  Land land(c.Shape);
  c.Make(land);
  const PairCounts pairs = CountPairs(land);
  EXPECT_EQ(pairs, PlainPairs(land));
  EXPECT_EQ(CountPairs(land, false), pairs) << "without the vectors";
  // The six kinds cover each possible pair, so they must add up to the number of neighbour pairs
  // of the shape. A pair dropped or counted twice shows here even where no answer is known by
  // hand.
  EXPECT_EQ(pairs.AA + pairs.BB + pairs.AB + pairs.AE + pairs.BE + pairs.EE,
            NeighbourPairsOf(c.Shape));
  if (c.Pairs) {
    EXPECT_EQ(pairs, *c.Pairs);
  }
  const ClusterCounts clusters = CountClusters(land);
  EXPECT_EQ(clusters, PlainClusters(land));
  if (c.Clusters) {
    EXPECT_EQ(clusters, *c.Clusters);
  }
}

// The default shape, 100 x 100. Several cases below write coordinates such as 97 or 99 to reach
// its seams, and numbers such as 10000 for its counts, so they depend on these sides.
constexpr LandShape Window{};
constexpr int WindowCells = CellsOf(Window);
// Four pairs per cell: 40000 for the window.
constexpr int WindowPairs = NeighbourPairsOf(Window);

// Random people, and the same grown by the rule into clusters of every
// shape.
void Random(Land& land) {
  RandomSource random;
  RandomPeople(land, random, 1234);
}
void Grown(Land& land) {
  RandomSource random;
  RandomPeople(land, random, 99);
  SetBirthThreshold(land, 4);
  // Each generation is computed and then committed before the next, the same order of calls as in
  // the persistence test below.
  for (int generation = 0; generation < 40; ++generation) {
    ComputeNextGeneration(land, random);
    CommitUnwatched(land);
  }
}

// Needs even sides, or equal colours would meet across a seam. Each cell's two straight pairs are
// AB and its two diagonal ones AA or BB: in the window 2 * 10000 = 20000 AB, and 10000 each of AA
// and BB.
void Checkerboard(Land& land) {
  Fill(land, [](int x, int y) {
    return (x + y) % 2 == 0 ? CellState::GroupA : CellState::GroupB;
  });
}

// Where people of A stand alone on an empty land, AE follows from AA: k people have 8k neighbour
// places, and each AA pair uses two of them. The stripe of six has 5 AA pairs, so AE = 48 - 10 =
// 38, and EE is all the pairs less 5 and 38.
INSTANTIATE_TEST_SUITE_P(
    Lands, LandMeasures,
    testing::Values(
        LandCase{"AllEmpty", Window, [](Land&) {},
                 PairCounts{.EE = WindowPairs}, ClusterCounts{}},
        LandCase{"AllA", Window, [](Land& land) { AllGroupA(land); },
                 PairCounts{.AA = WindowPairs},
                 ClusterCounts{.ClustersA = 1,
                               .LargestA = WindowCells,
                               .SquaresA = std::int64_t{WindowCells} *
                                           WindowCells}},
        LandCase{"AllAOf129x7",
                 {129, 7},
                 [](Land& land) { AllGroupA(land); },
                 PairCounts{.AA = 4 * 129 * 7},
                 ClusterCounts{.ClustersA = 1,
                               .LargestA = 129 * 7,
                               .SquaresA = (129 * 7) * (129 * 7)}},
        // East and south partners differ, diagonal ones agree: each group
        // one cluster through its corners.
        LandCase{"Checkerboard", Window, Checkerboard,
                 PairCounts{.AA = 10000, .BB = 10000, .AB = 20000},
                 ClusterCounts{.ClustersA = 1,
                               .LargestA = WindowCells / 2,
                               .ClustersB = 1,
                               .LargestB = WindowCells / 2,
                               .SquaresA = 5000 * 5000,
                               .SquaresB = 5000 * 5000}},
        LandCase{"CheckerboardOf4x6",
                 {4, 6},
                 Checkerboard,
                 PairCounts{.AA = 24, .BB = 24, .AB = 48},
                 ClusterCounts{.ClustersA = 1,
                               .LargestA = 12,
                               .ClustersB = 1,
                               .LargestB = 12,
                               .SquaresA = 144,
                               .SquaresB = 144}},
        LandCase{
            "StripeAcrossTheSeam", Window,
            [](Land& land) { PlaceGrid(land, 97, 10, {"AAAAAA"}); },
            PairCounts{.AA = 5, .AE = 6 * 8 - 10, .EE = WindowPairs - 5 - 38},
            ClusterCounts{.ClustersA = 1, .LargestA = 6, .SquaresA = 6 * 6}},
        // The east seam of a land 129 wide, on its last row: the stripe
        // has its south neighbours across the other seam.
        LandCase{
            "StripeAcrossTheSeamOf129x7",
            {129, 7},
            [](Land& land) { PlaceGrid(land, 126, 6, {"AAAAAA"}); },
            PairCounts{.AA = 5, .AE = 6 * 8 - 10, .EE = (4 * 129 * 7) - 5 - 38},
            ClusterCounts{.ClustersA = 1, .LargestA = 6, .SquaresA = 6 * 6}},
        LandCase{
            "ColumnAcrossTheSeam", Window,
            [](Land& land) {
              // Each string is a row, so this is a column downwards at y = 98, 99, 0 and 1: the
              // grid wraps round the south seam.
              PlaceGrid(land, 5, 98, {"A", "A", "A", "A"});
              PlaceGrid(land, 6, 50, {"B", "B"});
              // Touches (6, 51) by its side and (6, 50) by its corner, which makes a cluster of
              // three with a bend in it.
              PlaceGrid(land, 7, 51, {"B"});
            },
            std::nullopt,
            ClusterCounts{
                .ClustersA = 1, .LargestA = 4, .ClustersB = 1, .LargestB = 3, .SquaresA = 4 * 4, .SquaresB = 3 * 3}},
        // A whole column, a ring through the south seam, and one person
        // beside it across the east seam: one cluster of six.
        LandCase{"RingAcrossBothSeamsOf7x5",
                 {7, 5},
                 [](Land& land) {
                   // With all five cells of the column filled, the last is also the first one's
                   // neighbour: five AA pairs, where an open column of five would have four.
                   PlaceGrid(land, 6, 0, {"A", "A", "A", "A", "A"});
                   // Its neighbours across the east seam are (6, 1), (6, 2) and (6, 3), hence the
                   // 3 added to the ring's 5 pairs.
                   PlaceGrid(land, 0, 2, {"A"});
                 },
                 PairCounts{.AA = 5 + 3, .AE = 48 - 16, .EE = 140 - 8 - 32},
                 ClusterCounts{.ClustersA = 1, .LargestA = 6, .SquaresA = 6 * 6}},
        LandCase{"StripeAcrossTheCorner", Window,
                 [](Land& land) {
                   // The second A lands on (0, 0), diagonal to (99, 99) through both seams at
                   // once.
                   PlaceGrid(land, 99, 99, {"A.", ".A"});
                 },
                 std::nullopt, ClusterCounts{.ClustersA = 1, .LargestA = 2, .SquaresA = 2 * 2}},
        LandCase{
            "StripeAcrossTheCornerOf4x3",
            {4, 3},
            [](Land& land) {
              PlaceGrid(land, 3, 2, {"A.", ".A"});
              // The second A of the grid above is at (0, 0), so this B touches it by a corner.
              // Touching the other group must not join them: B stays a cluster of one.
              PlaceGrid(land, 1, 1, {"B"});
            },
            std::nullopt,
            ClusterCounts{
                .ClustersA = 1, .LargestA = 2, .ClustersB = 1, .LargestB = 1, .SquaresA = 2 * 2, .SquaresB = 1 * 1}},
        // On a torus 3 x 3 every two cells are neighbours, once.
        LandCase{
            "EveryCellANeighbourOf3x3",
            {3, 3},
            [](Land& land) {
              // This row-wise grid and the B below give 3 A, 2 B and 4 empty cells. As all cells
              // are neighbours, each kind of pair is a plain product: AE = 3 * 4 = 12, EE = 4 * 3
              // / 2 = 6, and 36 pairs in all.
              PlaceGrid(land, 0, 0, {"A.B", "...", "A.A"});
              // Fills a cell that the grid above left empty, so it has to come second.
              PlaceGrid(land, 2, 1, {"B"});
            },
            PairCounts{.AA = 3,
                       .BB = 1,
                       .AB = 3 * 2,
                       .AE = 3 * 4,
                       .BE = 2 * 4,
                       .EE = 6},
            ClusterCounts{
                .ClustersA = 1, .LargestA = 3, .ClustersB = 1, .LargestB = 2, .SquaresA = 3 * 3, .SquaresB = 2 * 2}},
        LandCase{
            "GroupsTouchingAtCorners", Window,
            [](Land& land) {
              // The two diagonals cross: each group is joined through the same corner point, and
              // both count as connected. Of each group's 16 neighbour places 2 go to its own pair
              // and 4 to the other group, which leaves 10 empty.
              PlaceGrid(land, 10, 10, {"AB", "BA"});
            },
            PairCounts{.AA = 1,
                       .BB = 1,
                       .AB = 4,
                       .AE = 10,
                       .BE = 10,
                       .EE = WindowPairs - 26},
            ClusterCounts{
                .ClustersA = 1, .LargestA = 2, .ClustersB = 1, .LargestB = 2, .SquaresA = 2 * 2, .SquaresB = 2 * 2}},
        // Clusters of A of 4, 9 and 1, and one of B round the south seam.
        LandCase{"BlocksApart", Window,
                 [](Land& land) {
                   PlaceGrid(land, 10, 10, {"AA", "AA"});
                   PlaceGrid(land, 20, 20, {"AAA", "AAA", "AAA"});
                   PlaceGrid(land, 50, 50, {"A"});
                   // The two B are at y = 99 and y = 0, one cluster only if the seam is crossed.
                   PlaceGrid(land, 70, 99, {"B", "B"});
                 },
                 std::nullopt,
                 ClusterCounts{.ClustersA = 3,
                               .LargestA = 9,
                               .ClustersB = 1,
                               .LargestB = 2,
                               .SquaresA = 16 + 81 + 1,
                               .SquaresB = 4}},
        LandCase{"OneBInASeaOfA", Window,
                 [](Land& land) {
                   // The land is filled first: the other way round the B would be overwritten.
                   AllGroupA(land);
                   // All eight neighbours of the single B are A, so exactly 8 pairs turn from AA
                   // to AB. It stands in the corner of the land, so some of those pairs cross the
                   // seams.
                   PlaceGrid(land, 0, 0, {"B"});
                 },
                 PairCounts{.AA = WindowPairs - 8, .AB = 8},
                 ClusterCounts{.ClustersA = 1,
                               .LargestA = WindowCells - 1,
                               .ClustersB = 1,
                               .LargestB = 1,
                               .SquaresA = std::int64_t{WindowCells - 1} *
                                           (WindowCells - 1),
                               .SquaresB = 1}},
        LandCase{"RandomPeople", Window, Random, std::nullopt, std::nullopt},
        LandCase{"RandomPeopleGrown", Window, Grown, std::nullopt,
                 std::nullopt},
        // Columns of 64 cells fill a word of the planes, 63 and 65 fall
        // short of one and spill from it, 128 fill two; 4096 many.
        LandCase{
            "RandomPeopleOf3x3", {3, 3}, Random, std::nullopt, std::nullopt},
        LandCase{
            "RandomPeopleOf4x3", {4, 3}, Random, std::nullopt, std::nullopt},
        LandCase{
            "RandomPeopleOf7x62", {7, 62}, Random, std::nullopt, std::nullopt},
        LandCase{
            "RandomPeopleOf9x63", {9, 63}, Random, std::nullopt, std::nullopt},
        LandCase{
            "RandomPeopleOf8x64", {8, 64}, Random, std::nullopt, std::nullopt},
        LandCase{"RandomPeopleGrownOf5x128",
                 {5, 128},
                 Grown,
                 std::nullopt,
                 std::nullopt},
        LandCase{"RandomPeopleGrownOf129x7",
                 {129, 7},
                 Grown,
                 std::nullopt,
                 std::nullopt},
        LandCase{"RandomPeopleGrownOf63x65",
                 {63, 65},
                 Grown,
                 std::nullopt,
                 std::nullopt},
        LandCase{"RandomPeopleGrownOf5x126",
                 {5, 126},
                 Grown,
                 std::nullopt,
                 std::nullopt},
        LandCase{"RandomPeopleOf3x4096",
                 {3, 4096},
                 Random,
                 std::nullopt,
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// A land's derived measures, known by hand: each value the quotient it
// is, or empty.
struct DerivedCase {
  const char* Name;
  std::function<void(Land&)> Make;
  // AB pairs over all neighbour pairs. Not optional: a land has pairs even without people, so an
  // empty land gives 0.
  double Interface;
  // (A - B) / (A + B), empty where nobody is left.
  std::optional<double> Order;
  // The group's largest cluster over its number of people; empty for a group without people, not
  // 0.
  std::optional<double> LargestShareA;
  std::optional<double> LargestShareB;
  // The sum of the squared cluster sizes over the group's number of people squared: 1 for a single
  // cluster, and smaller the more the group is scattered.
  std::optional<double> SegregationA;
  std::optional<double> SegregationB;
};

void PrintTo(const DerivedCase& c, std::ostream* out) { *out << c.Name; }

class DerivedMeasures : public testing::TestWithParam<DerivedCase> {};

TEST_P(DerivedMeasures, AreTheirQuotientsOfTheLandsCounts) {
  const DerivedCase& c = GetParam();
  Land land(Window);
  c.Make(land);
  MeasureSet asked;
  asked.Add(Measure::Interface);
  asked.Add(Measure::Order);
  asked.Add(Measure::Segregation);
  RowMeasures measures(asked);
  // Start takes the land before the first Fill, as it does in the persistence test below.
  measures.Start(land);
  // The populations are put into the row here, by the caller; the order is worked out from these
  // two alone.
  GenerationRow row{.GroupA = land.PopulationA, .GroupB = land.PopulationB};
  measures.Fill(land, row);
  const std::vector<CsvColumn<GenerationRow>> columns = RowColumns(asked);
  const auto expect = [&](const char* name, std::optional<double> expected) {
    // Found by name, so the test doesn't depend on the order of the columns. The name is made a
    // std::string so that text is compared, not pointers.
    const auto column = std::find_if(
        columns.begin(), columns.end(),
        [&](const auto& one) { return one.Name == std::string(name); });
    // An ASSERT leaves just this lambda, so a missing column doesn't keep the others from being
    // checked. It also guards the dereference of the iterator below.
    ASSERT_NE(column, columns.end()) << name;
    const TableValue value = column->Value(row);
    EXPECT_EQ(value.Of, TableValue::Kind::Real) << name;
    // Presence is settled before the number is looked at, since the number of an empty value says
    // nothing.
    ASSERT_EQ(value.Present, expected.has_value()) << name;
    if (expected) {
      // Exact equality works because the expected values are written as the same quotients of
      // whole numbers: 2.0 / 1090 rounds once, to the same double on both sides.
      EXPECT_EQ(value.Number, *expected) << name;
    }
  };
  expect("interface", c.Interface);
  expect("order", c.Order);
  expect("largest_share_a", c.LargestShareA);
  expect("largest_share_b", c.LargestShareB);
  expect("segregation_a", c.SegregationA);
  expect("segregation_b", c.SegregationB);
}

// A person at every third cell of every third column, 33 x 33 of them,
// and one at the last cell, which joins the first across both seams: 1088
// clusters of one and one of two.
void Dust(Land& land) {
  // Steps of 3 leave two empty cells between neighbours, and the last at 96 is 4 away from the
  // first at 0 through the seam, so none of these 1089 people touch.
  for (int x = 0; x < 99; x += 3) {
    for (int y = 0; y < 99; y += 3) {
      PlaceGrid(land, x, y, {"A"});
    }
  }
  // A neighbour of (0, 0) by the corner, and 3 away from (96, 96). The largest cluster is 2 of
  // 1090 people, and the squares add up to 1088 * 1 + 4.
  PlaceGrid(land, 99, 99, {"A"});
}

// A group in one cluster has share and segregation 1 whatever its size, so the cases with several
// clusters are the ones that tell the two measures apart.
INSTANTIATE_TEST_SUITE_P(
    Lands, DerivedMeasures,
    testing::Values(
        DerivedCase{"AllEmpty", [](Land&) {}, 0, std::nullopt, std::nullopt,
                    std::nullopt, std::nullopt, std::nullopt},
        DerivedCase{"AllA", [](Land& land) { AllGroupA(land); }, 0, 1, 1,
                    std::nullopt, 1, std::nullopt},
        DerivedCase{"Checkerboard", Checkerboard, 0.5, 0, 1, 1, 1, 1},
        // A two columns wide across the east seam, B a column beside it
        // (three pairs with A a cell) and another apart: each column a
        // ring through the south seam.
        DerivedCase{"StripesAcrossBothSeams",
                    [](Land& land) {
                      for (int y = 0; y < 100; ++y) {
                        // Puts A in columns 99 and 0 and B in column 1. The B in each row has
                        // three A neighbours, all in column 0, so the AB pairs are 3 * 100 = 300.
                        PlaceGrid(land, 99, y, {"AAB"});
                        // A second ring of 100 B away from the first: the largest share is 100 /
                        // 200, and the segregation is (100^2 + 100^2) / 200^2 = 0.5. With 200
                        // people in each group the order is 0.
                        PlaceGrid(land, 50, y, {"B"});
                      }
                    },
                    300.0 / WindowPairs, 0, 1, 0.5, 1, 0.5},
        DerivedCase{"Dust", Dust, 0, 1, 2.0 / 1090, std::nullopt,
                    (1088.0 + 4) / (1090 * 1090), std::nullopt},
        // A: clusters of 4, 9 and 1 (98 / 14^2 = 1/2); B: one of 2.
        DerivedCase{"BlocksApart",
                    [](Land& land) {
                      PlaceGrid(land, 10, 10, {"AA", "AA"});
                      PlaceGrid(land, 20, 20, {"AAA", "AAA", "AAA"});
                      PlaceGrid(land, 50, 50, {"A"});
                      // With these there are 14 A and 2 B, so the order is 12 / 16. The groups
                      // stand far apart, which makes the interface 0.
                      PlaceGrid(land, 70, 99, {"B", "B"});
                    },
                    0, 12.0 / 16, 9.0 / 14, 1, 0.5, 1},
        DerivedCase{"OneBInASeaOfA",
                    [](Land& land) {
                      AllGroupA(land);
                      // Replaces one A, so the populations are 9999 and 1 and the order is 9998 /
                      // 10000.
                      PlaceGrid(land, 0, 0, {"B"});
                    },
                    8.0 / WindowPairs, 9998.0 / 10000, 1, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

// Persistence against the cells compared generation by generation; a cell
// that changes and changes back counts as changed.
class PersistenceOf : public testing::TestWithParam<LandShape> {};

// Keeps its own mark for each cell and compares the number of unmarked ones with the measure after
// each generation, so an error shows at the generation where it first arises.
TEST_P(PersistenceOf, CountsTheCellsThatNeverChangedSinceTheStart) {
  RunState run;
  run.TheLand = Land(GetParam());
  RandomPeople(run.TheLand, run.Random, 77);
  SetBirthThreshold(run.TheLand, 6);
  // The flags are given by position. The second is the one that makes Fill write Unchanged, so a
  // change in the order of the measures would ask for something else here.
  RowMeasures measures(MeasureSet{{false, true, false}});
  // Fixes the state that later generations are measured from, so it comes after the people are
  // placed and before the first step.
  measures.Start(run.TheLand);
  GenerationRow row;
  measures.Fill(run.TheLand, row);
  const int cells = run.TheLand.Cells();
  // Before any generation has passed, all the cells count as unchanged, the empty ones included.
  EXPECT_EQ(row.Unchanged, cells);
  std::vector<bool> changed(cells);
  for (int generation = 1; generation <= 30; ++generation) {
    // A copy taken before the step, as the commit below puts a new generation in its place.
    const Land::Layer before = CurrentCells(run.TheLand);
    ComputeNextGeneration(run.TheLand, run.Random);
    CommitUnwatched(run.TheLand);
    // Called once after each commit. Comparing the land with its start at the end would miss a
    // cell that had changed and come back.
    measures.Advanced(run.TheLand);
    const Land::Layer after = CurrentCells(run.TheLand);
    int unchanged = 0;
    for (int cell = 0; cell < cells; ++cell) {
      // Once set, a mark stays set: a cell that goes from A to empty and back to A differs from
      // its start no more, but remains marked.
      changed[cell] = changed[cell] || before[cell] != after[cell];
      unchanged += changed[cell] ? 0 : 1;
    }
    measures.Fill(run.TheLand, row);
    // Stops at the first wrong generation, since the marks carry over and the later ones would
    // most likely fail as well.
    ASSERT_EQ(row.Unchanged, unchanged) << "generation " << generation;
    // The row is used again for all the generations, so this also shows that no Fill has put pairs
    // into it along the way.
    EXPECT_FALSE(row.Pairs.has_value()) << "only what was asked for";
  }
}

// The default shape, a small one with odd sides, and one wider than two words of 64 bits.
INSTANTIATE_TEST_SUITE_P(Shapes, PersistenceOf,
                         testing::Values(LandShape{}, LandShape{7, 5},
                                         LandShape{129, 7}),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores in these names, and
                           // they must differ within the suite: 100x100, 7x5 and 129x7 do.
                           return std::to_string(info.param.Width) + "x" +
                                  std::to_string(info.param.Height);
                         });

}  // namespace
