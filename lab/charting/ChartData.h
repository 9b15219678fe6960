#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChartLook.h"
#include "Decimated.h"
#include "Output.h"
#include "SeedStats.h"
#include "SweepRow.h"

// What the commands gather for a chart and how they ask for it to be drawn:
// plain values, with no part of Qt's drawing, so that a command holds them
// whether or not it ever loads the picture library (PictureLibrary.h) that
// draws them.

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

// How a survival chart is drawn beyond its look.
struct SurvivalLook {
  bool LogX = false;    // a logarithmic generation axis, from generation 1
  bool AtRisk = false;  // the runs at risk under it, at the axis's ticks
};
