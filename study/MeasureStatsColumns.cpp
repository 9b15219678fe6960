/*
 * Names the statistics columns of the measures and joins them to the people's columns for a
 * sweep's table. A column's name and its value function are looked up by the same two places, the
 * measure column's and the statistic's, so that they stay matched.
 */
#include "MeasureStatsColumns.h"

namespace {

// Every column's names, made once.
const std::vector<std::vector<std::string>>& Names() {
  // Built at the first call and not changed afterwards, so the pointers MeasureStatName hands out
  // stay valid.
  static const std::vector<std::vector<std::string>> names = [] {
    std::vector<std::vector<std::string>> all;
    for (const CsvColumn<GenerationRow>& column : AllMeasureColumns) {
      std::vector<std::string> of;
      for (const MeasureStatistic& statistic : MeasureStatistics) {
        of.push_back(*statistic.Suffix == '\0'
                         ? std::string("binder")
                         : std::string(column.Name) + "_" + statistic.Suffix);
      }
      all.push_back(std::move(of));
    }
    return all;
  }();
  return names;
}

}  // namespace

const char* MeasureStatName(std::size_t column, std::size_t statistic) {
  return Names().at(column).at(statistic).c_str();
}

std::vector<CsvColumn<StatsRow>> StatsColumnsOf(const SweptAxes& axes,
                                                MeasureSet measures) {
  std::vector<CsvColumn<StatsRow>> columns = Chosen(StatsColumns, axes);
  for (const std::size_t column : MeasureColumnsOf(measures)) {
    for (std::size_t i = 0; i < MeasureStatistics.size(); ++i) {
      // An ordinary measure column gets nine statistics, the order parameter's all twelve; this
      // also keeps "binder", which has no column name in it, from appearing twice.
      if (!MeasureStatistics[i].Moment || HasMoments(column)) {
        CsvColumn<StatsRow> named;
        named.Name = MeasureStatName(column, i);
        named.Value = MeasureStatValues.at(column).at(i);
        columns.push_back(named);
      }
    }
  }
  return columns;
}

std::string MeasureStatsHelp() {
  std::string text;
  bool moments = false;
  for (const MeasureStatistic& statistic : MeasureStatistics) {
    // Relies on the moments standing last in MeasureStatistics: a plain statistic after them would
    // be listed as the order's.
    if (statistic.Moment && !moments) {
      text += "; with order also ";
      moments = true;
    } else if (!text.empty()) {
      text += ", ";
    }
    text += *statistic.Suffix == '\0'
                ? std::string("binder")
                : std::string(statistic.Moment ? "order_" : "X_") +
                      statistic.Suffix;
    text += " (";
    text += statistic.Meaning;
    text += ")";
  }
  return text;
}
