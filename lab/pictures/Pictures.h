#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "Decimated.h"
#include "Land.h"
#include "Output.h"
#include "Survival.h"
#include "Sweep.h"

// The whole land, 10 pixels a cell, in the window's colours (empty grey,
// group A red, group B yellow), with the part the window shows (465 x 401
// pixels from the top left) outlined in the window's navy.
QImage LandPicture(const Land& land);
// The whole land as that, without the outline; and the part the window shows
// alone.
QImage CellsPicture(const Land& land);
QImage ShownPicture(const Land& land);

// The format a picture's path asks for by its ending: "png", or "svg" where
// `svgToo`. Throws InputError naming the endings allowed.
std::string PictureFormat(const std::string& path, const std::string& option,
                          bool svgToo);

// A PNG picture into `output`, which is then committed.
void SavePng(const QImage& picture, Output& output);

// The populations over a run's generations, as a chart keeps them.
class PopulationSeries {
 public:
  // Generations first..last.
  PopulationSeries(std::int64_t first, std::int64_t last);
  void Add(std::int64_t generation, std::int32_t groupA, std::int32_t groupB);

 private:
  friend void SavePopulationPlot(const PopulationSeries&, const std::string&,
                                 bool, Output&, const std::string&);
  std::int64_t first_;
  std::int64_t last_;
  Decimated groupA_;
  Decimated groupB_;
  std::int32_t most_ = 1;
};

// The final populations of a sweep by slider position, as counts of each
// final number of people: what the spread over the seeds is drawn from.
class SweepFinals {
 public:
  SweepFinals();
  void Add(const SweepRow& row);

 private:
  friend void SaveSweepPlot(const SweepFinals&, const std::string&, Output&,
                            const std::string&);
  std::vector<std::uint64_t> countsA_;  // slider x (people + 1)
  std::vector<std::uint64_t> countsB_;
  std::vector<std::uint64_t> runs_;  // by slider
  std::int32_t most_ = 1;
};

// Charts in `format` ("png" or "svg"), rendered without a display, into
// `output`, which is then committed; `caption` says which run(s) they show.
// Need a QApplication. The run's chart can have a logarithmic generation
// axis, from generation 1.
void SavePopulationPlot(const PopulationSeries& series,
                        const std::string& caption, bool logX, Output& output,
                        const std::string& format);
// The median of each group over the seeds at each slider position, in a
// band from the lower to the upper quartile inside one from the least to
// the most.
void SaveSweepPlot(const SweepFinals& finals, const std::string& caption,
                   Output& output, const std::string& format);

// The Kaplan-Meier curve of each group at each of the slider positions,
// stepping down at `rows`, over generations first..last, inside the band of
// its 95 % interval: a colour for each position, group A's solid and group
// B's dashed.
void SaveSurvivalPlot(const std::vector<int>& sliders,
                      const std::vector<SurvivalRow>& rows, std::int64_t first,
                      std::int64_t last, const std::string& caption,
                      Output& output, const std::string& format);
