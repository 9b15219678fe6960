#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChartData.h"
#include "Endings.h"
#include "Land.h"
#include "Output.h"
#include "SeedStats.h"
#include "Survival.h"
#include "SweepRow.h"

// The lab's pictures and charts, drawn by the picture library: the
// lab/pictures floor built as a library of its own, the one part of the lab
// that links Qt's GUI, Widgets, Charts and Svg. The commands load it when
// they draw their first picture, so that one that draws none (--version, a
// sweep to CSV) never loads those libraries, and starts on Qt's core alone.
//
// Each call draws as the function of the same name in lab/pictures
// (Charts.h, Pictures.h) does, into `output`, which is then committed.
class PictureLibrary {
 public:
  virtual ~PictureLibrary() = default;

  // The application object charts need, made unless the process has one;
  // it lives as long as the handle does.
  virtual std::shared_ptr<void> StartCharts() = 0;

  // Which picture of a land: the whole land, outlined where the window
  // shows it (LandPicture); the whole land alone (CellsPicture); the part
  // the window shows (ShownPicture). As a PNG.
  enum class LandPart { Outlined, Cells, Shown };
  virtual void SaveLandPng(const Land& land, LandPart part, Output& output) = 0;

  virtual void SavePopulationPlot(const PopulationSeries& series,
                                  const std::string& caption,
                                  const ChartLook& look, Output& output,
                                  const std::string& format) = 0;
  virtual void SaveSweepPlot(const SweepFinals& finals,
                             const std::string& caption, const ChartLook& look,
                             Output& output, const std::string& format) = 0;
  virtual void SaveSpreadPlot(const std::vector<StatsRow>& rows, bool logX,
                              const std::string& caption, const ChartLook& look,
                              Output& output, const std::string& format) = 0;
  virtual void SaveMeasurePlot(const std::vector<MeasurePoint>& rows,
                               const std::string& measure,
                               MeasureSummary summary, bool logX,
                               const std::string& caption,
                               const ChartLook& look, Output& output,
                               const std::string& format) = 0;
  virtual void SaveEndingsPlot(const std::vector<SummaryRow>& rows,
                               const std::string& caption,
                               const ChartLook& look, Output& output,
                               const std::string& format) = 0;
  virtual void SaveSurvivalPlot(const std::vector<DesignPoint>& points,
                                const std::vector<SurvivalRow>& rows,
                                std::int64_t first, std::int64_t last,
                                const SurvivalLook& survival,
                                const std::string& caption,
                                const ChartLook& look, Output& output,
                                const std::string& format) = 0;
};

// The library's file name, and the one function it exports: it returns the
// library's PictureLibrary, which lives as long as the process.
inline constexpr const char* PictureLibraryFile = "libtolvane-pictures.so";
inline constexpr const char* PictureLibraryEntry = "TolvanePictureLibrary";

// The picture library, loaded on the first call from one of the two places
// it is put (PictureLibraryPaths) and kept for the rest of the process.
// Throws InputError, which `option` begins, where it is in neither or cannot
// be loaded: the picture asked for cannot be drawn.
PictureLibrary& Pictures(const std::string& option);

// Where the library is looked for, in order: beside the running program (as
// the build tree has it), then in the installed tree's lib/tolvane beside
// its bin.
std::vector<std::string> PictureLibraryPaths();
