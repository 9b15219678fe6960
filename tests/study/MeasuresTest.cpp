// The measures of a land against a plain counting of the tests' own, cell
// by cell with wrap-around by arithmetic, and on hand-made lands against
// answers known by hand.
#include "Measures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GenerationRule.h"
#include "LandGrid.h"
#include "RowMeasures.h"
#include "Setups.h"

namespace {

int Wrap(int index) { return (index + LandSize) % LandSize; }

CellState At(const Land& land, int x, int y) {
  return CurrentCell(land, Wrap(x), Wrap(y));
}

PairCounts PlainPairs(const Land& land) {
  PairCounts pairs;
  for (int x = 0; x < LandSize; ++x) {
    for (int y = 0; y < LandSize; ++y) {
      for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}}) {
        const CellState one = At(land, x, y);
        const CellState other = At(land, x + dx, y + dy);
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
  ClusterCounts counts;
  std::vector<bool> reached(MeasuredCells);
  for (int x = 0; x < LandSize; ++x) {
    for (int y = 0; y < LandSize; ++y) {
      const CellState group = At(land, x, y);
      if (group == CellState::Empty || reached[CellIndex(land, x, y)]) {
        continue;
      }
      int size = 0;
      std::vector<std::pair<int, int>> open = {{x, y}};
      reached[CellIndex(land, x, y)] = true;
      while (!open.empty()) {
        const auto [cx, cy] = open.back();
        open.pop_back();
        ++size;
        for (int dx = -1; dx <= 1; ++dx) {
          for (int dy = -1; dy <= 1; ++dy) {
            const int nx = Wrap(cx + dx);
            const int ny = Wrap(cy + dy);
            if (At(land, nx, ny) == group &&
                !reached[CellIndex(land, nx, ny)]) {
              reached[CellIndex(land, nx, ny)] = true;
              open.emplace_back(nx, ny);
            }
          }
        }
      }
      if (group == CellState::GroupA) {
        counts.ClustersA += 1;
        counts.LargestA = std::max(counts.LargestA, size);
      } else {
        counts.ClustersB += 1;
        counts.LargestB = std::max(counts.LargestB, size);
      }
    }
  }
  return counts;
}

struct LandCase {
  const char* Name;
  std::function<void(Land&)> Make;
  std::optional<PairCounts> Pairs;  // known by hand, where it is
  std::optional<ClusterCounts> Clusters;
};

void PrintTo(const LandCase& c, std::ostream* out) { *out << c.Name; }

void Fill(Land& land, const std::function<CellState(int, int)>& state) {
  for (int x = 0; x < LandSize; ++x) {
    for (int y = 0; y < LandSize; ++y) {
      PlaceGrid(land, x, y, {std::string(1, CellLetter(state(x, y)))});
    }
  }
}

class LandMeasures : public testing::TestWithParam<LandCase> {};

TEST_P(LandMeasures, AreThoseOfAPlainCounting) {
  const LandCase& c = GetParam();
  Land land;
  c.Make(land);
  const PairCounts pairs = CountPairs(land);
  EXPECT_EQ(pairs, PlainPairs(land));
  EXPECT_EQ(CountPairs(land, false), pairs) << "without the vectors";
  EXPECT_EQ(pairs.AA + pairs.BB + pairs.AB + pairs.AE + pairs.BE + pairs.EE,
            NeighbourPairs);
  if (c.Pairs) {
    EXPECT_EQ(pairs, *c.Pairs);
  }
  const ClusterCounts clusters = CountClusters(land);
  EXPECT_EQ(clusters, PlainClusters(land));
  if (c.Clusters) {
    EXPECT_EQ(clusters, *c.Clusters);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lands, LandMeasures,
    testing::Values(
        LandCase{"AllEmpty", [](Land&) {}, PairCounts{.EE = NeighbourPairs},
                 ClusterCounts{}},
        LandCase{"AllA", [](Land& land) { AllGroupA(land); },
                 PairCounts{.AA = NeighbourPairs},
                 ClusterCounts{.ClustersA = 1, .LargestA = MeasuredCells}},
        // East and south partners differ, diagonal ones agree: each group
        // one cluster through its corners.
        LandCase{"Checkerboard",
                 [](Land& land) {
                   Fill(land, [](int x, int y) {
                     return (x + y) % 2 == 0 ? CellState::GroupA
                                             : CellState::GroupB;
                   });
                 },
                 PairCounts{.AA = 10000, .BB = 10000, .AB = 20000},
                 ClusterCounts{.ClustersA = 1,
                               .LargestA = MeasuredCells / 2,
                               .ClustersB = 1,
                               .LargestB = MeasuredCells / 2}},
        LandCase{"StripeAcrossTheSeam",
                 [](Land& land) { PlaceGrid(land, 97, 10, {"AAAAAA"}); },
                 PairCounts{
                     .AA = 5, .AE = 6 * 8 - 10, .EE = NeighbourPairs - 5 - 38},
                 ClusterCounts{.ClustersA = 1, .LargestA = 6}},
        LandCase{
            "ColumnAcrossTheSeam",
            [](Land& land) {
              PlaceGrid(land, 5, 98, {"A", "A", "A", "A"});
              PlaceGrid(land, 6, 50, {"B", "B"});
              PlaceGrid(land, 7, 51, {"B"});
            },
            std::nullopt,
            ClusterCounts{
                .ClustersA = 1, .LargestA = 4, .ClustersB = 1, .LargestB = 3}},
        LandCase{"StripeAcrossTheCorner",
                 [](Land& land) {
                   PlaceGrid(land, 99, 99, {"A.", ".A"});
                 },
                 std::nullopt, ClusterCounts{.ClustersA = 1, .LargestA = 2}},
        LandCase{
            "GroupsTouchingAtCorners",
            [](Land& land) {
              PlaceGrid(land, 10, 10, {"AB", "BA"});
            },
            PairCounts{.AA = 1,
                       .BB = 1,
                       .AB = 4,
                       .AE = 10,
                       .BE = 10,
                       .EE = NeighbourPairs - 26},
            ClusterCounts{
                .ClustersA = 1, .LargestA = 2, .ClustersB = 1, .LargestB = 2}},
        LandCase{"OneBInASeaOfA",
                 [](Land& land) {
                   AllGroupA(land);
                   PlaceGrid(land, 0, 0, {"B"});
                 },
                 PairCounts{.AA = NeighbourPairs - 8, .AB = 8},
                 ClusterCounts{.ClustersA = 1,
                               .LargestA = MeasuredCells - 1,
                               .ClustersB = 1,
                               .LargestB = 1}},
        LandCase{"RandomPeople",
                 [](Land& land) {
                   RandomSource random;
                   RandomPeople(land, random, 1234);
                 },
                 std::nullopt, std::nullopt},
        // Clusters of every shape, grown by the rule.
        LandCase{"RandomPeopleGrown",
                 [](Land& land) {
                   RandomSource random;
                   RandomPeople(land, random, 99);
                   SetBirthThreshold(land, 4);
                   for (int generation = 0; generation < 40; ++generation) {
                     ComputeNextGeneration(land, random);
                     CommitUnwatched(land);
                   }
                 },
                 std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// Persistence against the cells compared generation by generation; a cell
// that changes and changes back counts as changed.
TEST(Persistence, CountsTheCellsThatNeverChangedSinceTheStart) {
  RunState run;
  RandomPeople(run.TheLand, run.Random, 77);
  SetBirthThreshold(run.TheLand, 6);
  RowMeasures measures(MeasureSet{{false, true, false}});
  measures.Start();
  GenerationRow row;
  measures.Fill(run.TheLand, row);
  EXPECT_EQ(row.Unchanged, MeasuredCells);
  std::vector<bool> changed(MeasuredCells);
  for (int generation = 1; generation <= 30; ++generation) {
    const Land::Layer before = run.TheLand.Current;
    ComputeNextGeneration(run.TheLand, run.Random);
    CommitUnwatched(run.TheLand);
    measures.Advanced(run.TheLand);
    int unchanged = 0;
    for (int cell = 0; cell < MeasuredCells; ++cell) {
      changed[cell] =
          changed[cell] || before[cell] != run.TheLand.Current[cell];
      unchanged += changed[cell] ? 0 : 1;
    }
    measures.Fill(run.TheLand, row);
    ASSERT_EQ(row.Unchanged, unchanged) << "generation " << generation;
    EXPECT_FALSE(row.Pairs.has_value()) << "only what was asked for";
  }
}

}  // namespace
