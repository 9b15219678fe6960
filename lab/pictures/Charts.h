#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChartLook.h"
#include "Decimated.h"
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

// The populations over a run's generations, as a chart keeps them: a
// minimum and maximum per pixel column of the generation axis, linear or
// logarithmic.
class PopulationSeries {
 public:
  // Generations first..last, on a chart `columns` pixels wide.
  PopulationSeries(std::int64_t first, std::int64_t last, bool logX,
                   int columns);
  void Add(std::int64_t generation, std::int32_t groupA, std::int32_t groupB);

  // The points kept of each group, for drawing.
  std::vector<Decimated::Point> PointsA() const { return groupA_.Points(); }
  std::vector<Decimated::Point> PointsB() const { return groupB_.Points(); }

 private:
  friend void SavePopulationPlot(const PopulationSeries&, const std::string&,
                                 const ChartLook&, Output&, const std::string&);
  std::int64_t first_;
  std::int64_t last_;
  bool logX_;
  Decimated groupA_;
  Decimated groupB_;
  std::int32_t most_ = 0;
};

// The final populations of a sweep by design point, as counts of each final
// number of people: what the spread over the seeds is drawn from.
class SweepFinals {
 public:
  void Add(const SweepRow& row);

  // A design point's runs by each group's final people.
  struct Counts {
    PeopleCounts A;
    PeopleCounts B;
  };

 private:
  friend void SaveSweepPlot(const SweepFinals&, const std::string&,
                            const ChartLook&, Output&, const std::string&);
  std::map<DesignPoint, Counts> points_;
  std::int32_t most_ = 0;
};

// The most design points that a chart with a colour for each (the spread
// and the survival) tells apart: as many as the slider has positions, whose
// colours are evenly apart in lightness. Of more, neighbours' could not be
// told apart, and the legend would not hold their names.
inline constexpr std::size_t MostPointsCharted = BirthChances + 1;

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

// What a chart of a column over the seeds draws: its mean in the band of
// the mean's 95 % interval, its median in that of its quartiles, or Binder's
// cumulant (a value of the seeds as a whole) alone.
enum class MeasureSummary { Mean, Median, Binder };

// A column's summary over the seeds at a design point and step generation
// (the mean or the median, in Mean), and its band where it has one (the
// interval, of more than one run, or the quartiles).
struct MeasurePoint {
  DesignPoint Point;
  std::int64_t Generation = 0;
  double Mean = 0;
  std::optional<double> Low;
  std::optional<double> High;
};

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

// How a survival chart is drawn beyond its look.
struct SurvivalLook {
  bool LogX = false;    // a logarithmic generation axis, from generation 1
  bool AtRisk = false;  // the runs at risk under it, at the axis's ticks
};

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
