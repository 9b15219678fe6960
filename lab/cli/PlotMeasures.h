#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChartData.h"
#include "CsvRows.h"
#include "DesignPoint.h"

// What plot --y draws of a column over the seeds, by design point and step
// generation: of a --stats file the values it holds, of --steps rows the
// same values made by the engine's tally of the seeds (SeedStatsTally), so
// that both files of one sweep draw the same chart.

// --summary-of mean|median (empty: mean), refused in one line naming it.
MeasureSummary ParseSummaryOf(const std::string& text);

// The design point of a row, none where it is not drawn.
using RowPoint = std::function<std::optional<DesignPoint>(const CsvFields&)>;

// The column to draw and what of it.
struct MeasureWanted {
  std::string Column;  // as --y names it
  MeasureSummary Summary = MeasureSummary::Mean;
};

// Of a --stats file: X_mean in X_low..X_high, or X_median in X_q1..X_q3,
// of a measure X; a_mean (or b_mean) in its interval from a_sd and runs, or
// a_median in a_q1..a_q3; or binder alone. A column it cannot draw is
// refused naming those it can.
std::vector<MeasurePoint> StatsMeasurePoints(const CsvRows& rows,
                                             const std::string& header,
                                             const MeasureWanted& wanted,
                                             const RowPoint& pointOf);

// Of --steps rows: group_a, group_b or a measure column, by the seeds of
// each design point (whose rows come together).
std::vector<MeasurePoint> StepMeasurePoints(const CsvRows& rows,
                                            const std::string& header,
                                            const MeasureWanted& wanted,
                                            const RowPoint& pointOf);

// The column's name in the chart's title and axis: the people's columns
// in words, a measure's as it stands.
std::string MeasureTitle(const std::string& column);
