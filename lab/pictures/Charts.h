#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChartData.h"
#include "Endings.h"
#include "Land.h"
#include "Output.h"
#include "SeedStats.h"
#include "Survival.h"
#include "SweepRow.h"

// The lab's charts, as the commands that make runs draw them and as plot
// draws them from those commands' files. Each is rendered without a display
// in `format` ("png", "svg" or "pdf") into `output`, which is then committed;
// `caption` says which run(s) it shows. They need a QApplication.

// Both groups' lines.
void SavePopulationPlot(const PopulationSeries& series,
                        const std::string& caption, const ChartLook& look,
                        Output& output, const std::string& format);

// The median of each group over the seeds at each design point the sweep
// has, as a mark on a box from the lower to the upper quartile with
// whiskers to the least and the most: a category for each slider position,
// and a series for each value of the other axes, side by side within it.
void SaveSweepPlot(const SweepFinals& finals, const std::string& caption,
                   const ChartLook& look, Output& output,
                   const std::string& format);

// Each group's median people over the seeds at each step generation, in
// the band of its quartiles: a colour for each design point, group A's
// solid and group B's dashed; on a logarithmic generation axis where
// `logX`.
void SaveSpreadPlot(const std::vector<StatsRow>& rows, bool logX,
                    const std::string& caption, const ChartLook& look,
                    Output& output, const std::string& format);

// The `summary` of the column named `measure` over the generations, a line
// for each design point inside its band, on a logarithmic generation axis
// where `logX`.
void SaveMeasurePlot(const std::vector<MeasurePoint>& rows,
                     const std::string& measure, MeasureSummary summary,
                     bool logX, const std::string& caption,
                     const ChartLook& look, Output& output,
                     const std::string& format);

// The share of each ending the rows have by design point, a mark with its
// 95 % Wilson interval as an error bar, endings no run had included: a
// category for each slider position, and a series (a shape of mark) for
// each value of the other axes, side by side within it.
void SaveEndingsPlot(const std::vector<SummaryRow>& rows,
                     const std::string& caption, const ChartLook& look,
                     Output& output, const std::string& format);

// The Kaplan-Meier curve of each group at each of the design points,
// stepping down at `rows`, from 1 at the axis's start to generation `last`,
// inside the band of its 95 % interval: a colour for each point, group A's
// solid and group B's dashed, a "+" where runs were censored still alive.
// The share axis runs a little past 0 and 1, so that a curve there shows.
void SaveSurvivalPlot(const std::vector<DesignPoint>& points,
                      const std::vector<SurvivalRow>& rows, std::int64_t first,
                      std::int64_t last, const SurvivalLook& survival,
                      const std::string& caption, const ChartLook& look,
                      Output& output, const std::string& format);
