#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "CsvColumns.h"

// The measure columns of the step rows over the seeds of a design point at
// a generation: their mean, its 95 % interval and their quartiles, and of
// the order parameter its moments and Binder cumulant. A column's values
// are kept as counts (how many runs had each), so that the statistics are
// the same whatever the order the runs came in or the parts a sweep was
// made in: the sums go over the values in order.

// Every measure's columns, in the order of MeasureTables: a column of the
// statistics names its measure column by its place here.
inline constexpr std::size_t MeasureColumnCount = [] {
  std::size_t count = 0;
  for (const MeasureColumns& table : MeasureTables) {
    count += table.Columns.size();
  }
  return count;
}();
inline constexpr auto AllMeasureColumns = [] {
  std::array<CsvColumn<GenerationRow>, MeasureColumnCount> all{};
  std::size_t at = 0;
  for (const MeasureColumns& table : MeasureTables) {
    for (const CsvColumn<GenerationRow>& column : table.Columns) {
      all[at++] = column;
    }
  }
  return all;
}();

// The places in AllMeasureColumns of the measure columns of the rows of
// `measures`, in the order of the rows' columns (RowColumns after
// RunColumns).
std::vector<std::size_t> MeasureColumnsOf(MeasureSet measures);

// Whether the column at `column` is the order parameter's, whose moments
// the statistics have too.
bool HasMoments(std::size_t column);

// Whether the column at `column` holds whole numbers (else real ones).
bool IsWholeColumn(std::size_t column);

// How many runs had each value of a column (whole numbers, at most
// 4 * 4096 * 4096, are exact as doubles).
using ValueCounts = std::map<double, std::uint64_t>;

// Over the runs where the column has a value; all none where none has.
struct MeasureStats {
  std::size_t Column = 0;  // in AllMeasureColumns
  std::uint64_t Runs = 0;
  std::optional<double> Mean;
  std::optional<double> Sd;    // the sample's; none for one run
  std::optional<double> Low;   // the mean's 95 % interval, Student's t with
  std::optional<double> High;  // runs - 1 degrees of freedom; none for one
  std::optional<double> Min;
  std::optional<double> Q1;  // quartiles as QuantileOf
  std::optional<double> Median;
  std::optional<double> Q3;
  std::optional<double> Max;
  // With HasMoments: the means of m^2 and m^4 and Binder's cumulant
  // 1 - <m^4> / (3 <m^2>^2), none where <m^2> is 0.
  std::optional<double> M2;
  std::optional<double> M4;
  std::optional<double> Binder;
};

// The 95 % interval of the mean of `runs` values with sample standard
// deviation `sd` (Student's t with runs - 1 degrees of freedom), as Low and
// High of MeasureStats; none without a deviation (one run).
std::optional<std::pair<double, double>> MeanInterval(double mean,
                                                      std::optional<double> sd,
                                                      std::uint64_t runs);

// Of the counts of the column at `column`. Whole columns' mean and
// deviation come from exact integer sums, real ones' from sums in the
// values' order (the deviation about the mean).
MeasureStats MeasureStatsOf(std::size_t column, const ValueCounts& counts);
