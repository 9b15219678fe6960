// The pair correlation, the domain length and the clusters by size: on
// hand-made lands against answers known by hand, and on random lands of
// several shapes against a plain counting of the tests' own, cell by cell
// with wrap-around by arithmetic. Through RowMeasures, as a sweep's step
// rows carry them.
#include "Correlation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "CsvColumns.h"
#include "LandGrid.h"
#include "LongTableColumns.h"
#include "Measures.h"
#include "PlainClusters.h"
#include "RowMeasures.h"
#include "Setups.h"

namespace {

int Wrap(int index, int side) { return (index + side) % side; }

bool Holds(const Land& land, int x, int y, CellState group) {
  return CurrentCell(land, Wrap(x, land.Width()), Wrap(y, land.Height())) ==
         group;
}

CellState GroupState(int group) {
  return group == 0 ? CellState::GroupA : CellState::GroupB;
}

// C(r) as its definition says, the mean of the products of deviations.
std::vector<double> PlainCurve(const Land& land, int group) {
  const CellState state = GroupState(group);
  const int cells = land.Cells();
  int people = 0;
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      people += Holds(land, x, y, state) ? 1 : 0;
    }
  }
  const double rho = static_cast<double>(people) / cells;
  const auto delta = [&](int x, int y) {
    return (Holds(land, x, y, state) ? 1.0 : 0.0) - rho;
  };
  std::vector<double> curve;
  for (int r = 0; r <= std::min(land.Width(), land.Height()) / 2; ++r) {
    double sum = 0;
    for (int x = 0; x < land.Width(); ++x) {
      for (int y = 0; y < land.Height(); ++y) {
        sum += delta(x, y) * (delta(x + r, y) + delta(x, y + r)) / 2;
      }
    }
    curve.push_back(sum / cells);
  }
  return curve;
}

// Flood fill from every person not yet reached: each cluster's size.
std::vector<SizeCount> PlainSizes(const Land& land, int group) {
  std::map<int, int> sizes;
  for (const int size : PlainClusterSizes(land, GroupState(group))) {
    sizes[size] += 1;
  }
  std::vector<SizeCount> counts;
  for (const auto& [size, count] : sizes) {
    counts.push_back({.Size = size, .Count = count});
  }
  return counts;
}

void Fill(Land& land, const std::function<CellState(int, int)>& state) {
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      PlaceGrid(land, x, y, {std::string(1, CellLetter(state(x, y)))});
    }
  }
}

// What a group has on a land, known by hand: its clusters by size, and its
// C(r) (no rows for an absent group) and its domain length where Known.
struct GroupAnswer {
  std::vector<double> Curve;
  std::optional<double> Domain;
  std::vector<SizeCount> Sizes;
  bool Known = true;
};

struct LandCase {
  const char* Name;
  LandShape Shape;
  std::function<void(Land&)> Make;
  GroupAnswer A;
  GroupAnswer B;
};

void PrintTo(const LandCase& c, std::ostream* out) { *out << c.Name; }

// The step row's long rows of `table` for `group`, as (key, value).
std::vector<std::pair<std::int32_t, double>> RowsOf(const GenerationRow& row,
                                                    LongTable table,
                                                    int group) {
  std::vector<std::pair<std::int32_t, double>> rows;
  for (const LongRow& one : LongRowsOf(table, row)) {
    EXPECT_EQ(one.Generation, row.Generation);
    if (one.Entry.Group == group) {
      rows.emplace_back(one.Entry.Key, one.Entry.Value);
    }
  }
  return rows;
}

class HandMadeLands : public testing::TestWithParam<LandCase> {};

TEST_P(HandMadeLands, HaveTheCorrelationDomainAndSizesKnownByHand) {
  const LandCase& c = GetParam();
  Land land(c.Shape);
  c.Make(land);
  MeasureSet asked;
  asked.Add(Measure::Domain);
  LongTableSet tables;
  tables.Add(LongTable::Correlation);
  tables.Add(LongTable::ClusterSizes);
  RowMeasures measures(asked, tables);
  measures.Start(land);
  GenerationRow row{
      .Generation = 7, .GroupA = land.PopulationA, .GroupB = land.PopulationB};
  measures.Fill(land, row);
  const auto columns = RowColumns(asked);
  for (int group = 0; group < 2; ++group) {
    SCOPED_TRACE(group == 0 ? "group a" : "group b");
    const GroupAnswer& answer = group == 0 ? c.A : c.B;
    std::vector<std::pair<std::int32_t, double>> sizes;
    for (const SizeCount& size : answer.Sizes) {
      sizes.emplace_back(size.Size, size.Count);
    }
    EXPECT_EQ(RowsOf(row, LongTable::ClusterSizes, group), sizes);
    if (!answer.Known) {
      continue;
    }
    std::vector<std::pair<std::int32_t, double>> curve;
    for (std::size_t r = 0; r < answer.Curve.size(); ++r) {
      curve.emplace_back(static_cast<std::int32_t>(r), answer.Curve[r]);
    }
    // Each value the exact quotient rounded once, as the answer's is.
    EXPECT_EQ(RowsOf(row, LongTable::Correlation, group), curve);
    const TableValue domain = columns[RunColumns.size() + group].Value(row);
    EXPECT_EQ(domain.Of, TableValue::Kind::Real);
    ASSERT_EQ(domain.Present, answer.Domain.has_value());
    if (answer.Domain) {
      EXPECT_EQ(domain.Number, *answer.Domain);
    }
  }
}

void Checkerboard(Land& land) {
  Fill(land, [](int x, int y) {
    return (x + y) % 2 == 0 ? CellState::GroupA : CellState::GroupB;
  });
}

// Columns 7, 0, 3 and 4 of A on 8 x 6, stripes two wide, one across the
// east seam, each a ring through the south seam; B a column in column 5.
void Stripes(Land& land) {
  Fill(land, [](int x, int) {
    return x % 4 == 0 || x % 4 == 3 ? CellState::GroupA
           : x == 5                 ? CellState::GroupB
                                    : CellState::Empty;
  });
}

// On 8 x 6, rho = 1/2: along the rows the stripes give 1/4, 0, -1/4, 0,
// down the columns 1/4 throughout, C the mean of the two. B (rho = 1/8):
// along the rows 7/64 at 0 and -1/64 after, down the columns 7/64.
const LandCase StripesCase{
    "StripesAcrossBothSeams",
    {8, 6},
    Stripes,
    {.Curve = {0.25, 0.125, 0, 0.125},
     .Domain = 1.0,
     .Sizes = {{.Size = 12, .Count = 2}}},
    {.Curve = {7.0 / 64, 3.0 / 64, 3.0 / 64, 3.0 / 64},
     .Domain = 0.875,
     .Sizes = {{.Size = 6, .Count = 1}}},
};

INSTANTIATE_TEST_SUITE_P(
    Lands, HandMadeLands,
    testing::Values(
        // Nobody: no rows, no lengths.
        LandCase{"Empty", {6, 6}, [](Land&) {}, {}, {}},
        // Everywhere A: C(0) = rho (1 - rho) = 0, so no length.
        LandCase{"AllA",
                 {5, 7},
                 [](Land& land) { AllGroupA(land); },
                 {.Curve = {0, 0, 0}, .Sizes = {{.Size = 35, .Count = 1}}},
                 {}},
        // delta = +-1/2 alternating: C(r) = (-1)^r / 4, half C(0) reached
        // a quarter of the way to r = 1; one cluster each, through corners.
        LandCase{"Checkerboard",
                 {6, 4},
                 Checkerboard,
                 {.Curve = {0.25, -0.25, 0.25},
                  .Domain = 0.25,
                  .Sizes = {{.Size = 12, .Count = 1}}},
                 {.Curve = {0.25, -0.25, 0.25},
                  .Domain = 0.25,
                  .Sizes = {{.Size = 12, .Count = 1}}}},
        // A 2 x 2 block on 6 x 6 (rho = 1/9): the pairs at r = 0, 1, 2, 3
        // are 8, 4, 0, 0, so C = S / 72 - 1/81, and C(1) = 7/162 is below
        // C(0) / 2 = 8/162, crossed 8/9 of the way.
        LandCase{"OneBlock",
                 {6, 6},
                 [](Land& land) {
                   PlaceGrid(land, 2, 2, {"AA", "AA"});
                 },
                 {.Curve = {8.0 / 81, 7.0 / 162, -1.0 / 81, -1.0 / 81},
                  .Domain = 8.0 / 9,
                  .Sizes = {{.Size = 4, .Count = 1}}},
                 {}},
        StripesCase,
        // Half the land A, the columns 0..9 of 20 x 4: at r = 2 the rows
        // still give 3/20 and the columns 1/4, so C never falls to 1/8.
        LandCase{
            "NeverFalls",
            {20, 4},
            [](Land& land) {
              Fill(land, [](int x, int) {
                return x < 10 ? CellState::GroupA : CellState::Empty;
              });
            },
            {.Curve = {0.25, 0.225, 0.2}, .Sizes = {{.Size = 40, .Count = 1}}},
            {}},
        // Single people three apart, and one at the last cell that joins
        // the first across both seams.
        LandCase{"DustAcrossTheSeams",
                 {9, 9},
                 [](Land& land) {
                   for (int x = 0; x < 9; x += 3) {
                     for (int y = 0; y < 9; y += 3) {
                       PlaceGrid(land, x, y, {"A"});
                     }
                   }
                   PlaceGrid(land, 8, 8, {"A"});
                 },
                 {.Sizes = {{.Size = 1, .Count = 8}, {.Size = 2, .Count = 1}},
                  .Known = false},
                 {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The domain length as its definition says, from a curve.
std::optional<double> PlainDomain(const std::vector<double>& curve) {
  if (curve.empty() || curve[0] <= 0) {
    return std::nullopt;
  }
  for (std::size_t r = 1; r < curve.size(); ++r) {
    if (curve[r] <= curve[0] / 2) {
      return static_cast<double>(r - 1) +
             ((curve[r - 1] - (curve[0] / 2)) / (curve[r - 1] - curve[r]));
    }
  }
  return std::nullopt;
}

struct RandomCase {
  LandShape Shape;
  std::uint32_t Seed;
};

void PrintTo(const RandomCase& c, std::ostream* out) {
  *out << c.Shape.Width << "x" << c.Shape.Height;
}

class RandomLands : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomLands, AreThoseOfAPlainCounting) {
  Land land(GetParam().Shape);
  RandomSource random;
  RandomPeople(land, random, GetParam().Seed);
  const ClusterSizes sizes = CountClusterSizes(land);
  const ClusterCounts clusters = CountClusters(land);
  for (int group = 0; group < 2; ++group) {
    SCOPED_TRACE(group == 0 ? "group a" : "group b");
    const CorrelationSums sums = CorrelationOf(land, group);
    const std::vector<double> curve = CorrelationCurve(sums);
    const std::vector<double> plain = PlainCurve(land, group);
    ASSERT_EQ(curve.size(), plain.size());
    for (std::size_t r = 0; r < curve.size(); ++r) {
      EXPECT_NEAR(curve[r], plain[r], 1e-12) << "r = " << r;
    }
    const std::optional<double> domain = DomainLength(sums);
    const std::optional<double> plainDomain = PlainDomain(plain);
    ASSERT_EQ(domain.has_value(), plainDomain.has_value());
    if (domain) {
      EXPECT_NEAR(*domain, *plainDomain, 1e-9);
    }
    const std::vector<SizeCount>& counted = group == 0 ? sizes.A : sizes.B;
    EXPECT_EQ(counted, PlainSizes(land, group));
    // The sizes agree with the clusters' own counts.
    std::int32_t all = 0;
    std::int32_t largest = 0;
    for (const SizeCount& size : counted) {
      all += size.Count;
      largest = std::max(largest, size.Size);
    }
    EXPECT_EQ(all, group == 0 ? clusters.ClustersA : clusters.ClustersB);
    EXPECT_EQ(largest, group == 0 ? clusters.LargestA : clusters.LargestB);
  }
}

// Columns that fill their words to the bit, or not, or need more words
// than one; square or not.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RandomLands,
    testing::Values(RandomCase{{7, 5}, 1}, RandomCase{{64, 3}, 2},
                    RandomCase{{3, 64}, 3}, RandomCase{{100, 100}, 4},
                    RandomCase{{129, 70}, 5}, RandomCase{{5, 200}, 6}));

}  // namespace
