#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CsvColumns.h"
#include "MeasureStats.h"
#include "SeedStats.h"
#include "TableColumns.h"

// The columns of the statistics of the step rows' measure columns, after
// the people's: for every measure column X, in the order of the rows'
// columns, X_mean ... X_max, and after the order parameter's its moments
// and Binder's cumulant. A column's name and value come from the measure
// column's place in AllMeasureColumns and the statistic's, so that a new
// measure has its statistics with no more than its columns.

struct MeasureStatistic {
  const char* Suffix;  // after the column's name and "_"; "" for Binder's
  const char* Meaning;
  std::optional<double> MeasureStats::*Value;
  bool Moment = false;  // of the order parameter only
  bool OfKind = false;  // a value of the column, whole where it is
};
inline constexpr std::array<MeasureStatistic, 12> MeasureStatistics = {{
    {"mean", "X's mean over the runs where X is not empty",
     &MeasureStats::Mean},
    {"sd", "their sample standard deviation, empty for one run",
     &MeasureStats::Sd},
    {"low",
     "the 95 % interval of the mean, Student's t with n - 1 degrees of "
     "freedom for n such runs, empty for one run",
     &MeasureStats::Low},
    {"high", "its upper end", &MeasureStats::High},
    {"min", "the least", &MeasureStats::Min, false, true},
    {"q1", "the lower quartile (as the people's)", &MeasureStats::Q1},
    {"median", "the median", &MeasureStats::Median},
    {"q3", "the upper quartile", &MeasureStats::Q3},
    {"max", "the most; all empty where no run has X", &MeasureStats::Max, false,
     true},
    {"m2", "the mean of m^2", &MeasureStats::M2, true},
    {"m4", "the mean of m^4", &MeasureStats::M4, true},
    {"", "Binder's cumulant 1 - <m^4> / (3 <m^2>^2), empty where <m^2> = 0",
     &MeasureStats::Binder, true},
}};

// The column named so of the statistic at `statistic` of the measure column
// at `column` ("interface_mean", "binder"): a name with static storage.
const char* MeasureStatName(std::size_t column, std::size_t statistic);

namespace measure_stat_columns {

template <std::size_t Column, std::size_t Statistic>
TableValue Value(const StatsRow& row) {
  constexpr MeasureStatistic statistic = MeasureStatistics[Statistic];
  const bool whole = statistic.OfKind && IsWholeColumn(Column);
  for (const MeasureStats& stats : row.Measures) {
    if (stats.Column == Column) {
      const std::optional<double>& value = stats.*statistic.Value;
      return whole ? WholeValue(value) : RealValue(value);
    }
  }
  return whole ? WholeValue() : RealValue();
}

template <std::size_t Column, std::size_t... Statistic>
constexpr auto StatisticsOf(std::index_sequence<Statistic...> /*statistics*/) {
  return std::array{&Value<Column, Statistic>...};
}
template <std::size_t... Column>
constexpr auto ValuesOf(std::index_sequence<Column...> /*columns*/) {
  return std::array{StatisticsOf<Column>(
      std::make_index_sequence<MeasureStatistics.size()>())...};
}

}  // namespace measure_stat_columns

// Each value, by the measure column's place and the statistic's.
inline constexpr auto MeasureStatValues = measure_stat_columns::ValuesOf(
    std::make_index_sequence<MeasureColumnCount>());

// The statistics' columns of runs that sweep `axes` with rows of
// `measures`: StatsColumns, then the measures'.
std::vector<CsvColumn<StatsRow>> StatsColumnsOf(const SweptAxes& axes,
                                                MeasureSet measures);

// What a part of a sweep writes for --stats where its rows have measures:
// the counts of every column's values, the people's and the measures'.
inline constexpr auto ValueCountColumns =
    AfterDesign(std::array<CsvColumn<ValueCountRow>, 4>{{
        {"generation", "the step generation",
         [](const ValueCountRow& row) { return WholeValue(row.Generation); }},
        {"column", "group_a, group_b or a measure column of the step rows",
         [](const ValueCountRow& row) { return WordValue(row.Column); }},
        {"value",
         "a value of it (a real one as the shortest text that reads "
         "back as it)",
         [](const ValueCountRow& row) { return RealValue(row.Value); }},
        {"runs", "the runs that had it",
         [](const ValueCountRow& row) { return CountValue(row.Runs); }},
    }});

// The measures' statistics for --help: "X_mean (meaning), ...".
std::string MeasureStatsHelp();
