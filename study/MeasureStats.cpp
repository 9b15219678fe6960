/*
 * Computes the statistics of one measure column from its value counts, and answers which columns a
 * set of measures has and of what kind they are. Columns are named by their place in
 * AllMeasureColumns, so the walks over MeasureTables here must go in the same order as the one
 * that builds that array. MeasureStatsOf weights each value by its runs and leaves unset what the
 * runs cannot give.
 */
#include "MeasureStats.h"

#include <cmath>

#include "SeedStats.h"
#include "StudentT.h"

namespace {

// 64 bits would not do: with values of 2^26, runs times the sum of squares passes 2^63 from 46
// runs on.
__extension__ typedef __int128 Whole;  // NOLINT(modernize-use-using)

// The t quantile for a 95 % interval of the mean of `runs` (> 1). The runs
// of a point's rows are mostly the same number, so the last one is kept.
double HalfWidthFactor(std::uint64_t runs) {
  // The 0 matches no valid count, so the first call computes. Each thread keeps its own pair,
  // which needs no lock.
  thread_local std::uint64_t last = 0;
  thread_local double quantile = 0;
  if (runs != last) {
    // 0.975 leaves 2.5 % above, and as much below by symmetry.
    quantile = StudentTQuantile(0.975, static_cast<double>(runs - 1));
    last = runs;
  }
  return quantile;
}

}  // namespace

std::optional<std::pair<double, double>> MeanInterval(double mean,
                                                      std::optional<double> sd,
                                                      std::uint64_t runs) {
  if (!sd || runs < 2) {
    return std::nullopt;
  }
  // With mean 10, sd 2 and 4 runs the factor is about 3.182 and so is half: 6.818 to 13.182.
  const double half =
      HalfWidthFactor(runs) * *sd / std::sqrt(static_cast<double>(runs));
  return std::pair{mean - half, mean + half};
}

std::vector<std::size_t> MeasureColumnsOf(MeasureSet measures) {
  std::vector<std::size_t> columns;
  std::size_t at = 0;
  for (const MeasureColumns& table : MeasureTables) {
    // The place advances through tables not chosen too, or later columns would get wrong places.
    for (std::size_t i = 0; i < table.Columns.size(); ++i, ++at) {
      if (measures.Has(table.Kind)) {
        columns.push_back(at);
      }
    }
  }
  return columns;
}

// True only for the first column of the Order table, whose place is the number of columns before
// that table.
bool HasMoments(std::size_t column) {
  std::size_t at = 0;
  for (const MeasureColumns& table : MeasureTables) {
    if (table.Kind == Measure::Order) {
      return column == at;
    }
    at += table.Columns.size();
  }
  return false;
}

// Asks the column for the value of an empty row, so a column's function must give the same kind
// whether or not it has a value.
bool IsWholeColumn(std::size_t column) {
  return AllMeasureColumns.at(column).Value(GenerationRow{}).Of ==
         TableValue::Kind::Whole;
}

MeasureStats MeasureStatsOf(std::size_t column, const ValueCounts& counts) {
  MeasureStats stats{.Column = column};
  for (const auto& [value, runs] : counts) {
    stats.Runs += runs;
  }
  if (stats.Runs == 0) {
    return stats;
  }
  const auto n = static_cast<double>(stats.Runs);
  double mean = 0;
  std::optional<double> sd;
  if (IsWholeColumn(column)) {
    // As the people's: n * sum of squares - sum^2 is exact.
    Whole sum = 0;
    Whole squares = 0;
    for (const auto& [value, runs] : counts) {
      const auto whole = static_cast<Whole>(value);
      sum += whole * static_cast<Whole>(runs);
      squares += whole * whole * static_cast<Whole>(runs);
    }
    mean = static_cast<double>(sum) / n;
    if (stats.Runs > 1) {
      // Value 2 in three runs and 4 in one: sum 10, squares 28, spread 4 * 28 - 100 = 12, so sd is
      // sqrt(12 / (4 * 3)) = 1.
      const Whole spread = squares * static_cast<Whole>(stats.Runs) - sum * sum;
      sd = std::sqrt(static_cast<double>(spread) / (n * (n - 1)));
    }
  } else {
    double sum = 0;
    for (const auto& [value, runs] : counts) {
      sum += value * static_cast<double>(runs);
    }
    mean = sum / n;
    if (stats.Runs > 1) {
      double squares = 0;
      for (const auto& [value, runs] : counts) {
        squares += (value - mean) * (value - mean) * static_cast<double>(runs);
      }
      sd = std::sqrt(squares / (n - 1));
    }
  }
  stats.Mean = mean;
  stats.Sd = sd;
  if (const auto interval = MeanInterval(mean, sd, stats.Runs)) {
    stats.Low = interval->first;
    stats.High = interval->second;
  }
  // The map is ordered by value, so its ends are the least and the most; it is not empty here, as
  // Runs is not 0.
  stats.Min = counts.begin()->first;
  stats.Max = counts.rbegin()->first;
  stats.Q1 = QuantileOf(counts, 0.25);
  stats.Median = QuantileOf(counts, 0.5);
  stats.Q3 = QuantileOf(counts, 0.75);
  if (HasMoments(column)) {
    double m2 = 0;
    double m4 = 0;
    for (const auto& [value, runs] : counts) {
      const double square = value * value;
      m2 += square * static_cast<double>(runs);
      m4 += square * square * static_cast<double>(runs);
    }
    stats.M2 = m2 / n;
    stats.M4 = m4 / n;
    // Where m is 0 in every run, the division would be 0 / 0. Where m^2 is 1 in every run, the
    // cumulant is 1 - 1 / 3.
    if (*stats.M2 > 0) {
      stats.Binder = 1 - *stats.M4 / (3 * *stats.M2 * *stats.M2);
    }
  }
  return stats;
}
