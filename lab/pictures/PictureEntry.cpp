// The picture library's one entry: the lab/pictures floor behind the
// interface that the commands load it by (PictureLibrary.h).

#include "ChartApplication.h"
#include "Charts.h"
#include "PictureLibrary.h"
#include "Pictures.h"

namespace {

// Holds no state: its methods pass their arguments on to the free functions that draw. The leading
// :: in the plot calls matters, since the bare name would find the member itself, and the method
// would call itself without end.
class Drawn final : public PictureLibrary {
 public:
  // The caller gets a shared_ptr<void>, so it can hold the application without knowing a Qt type;
  // the pointer still destroys it as what it is.
  std::shared_ptr<void> StartCharts() override {
    // A command's charts share the one application object a process may
    // have.
    if (QCoreApplication::instance() != nullptr) {
      // Null means that an application is already there, which its maker goes on owning. It is no
      // sign of failure.
      return nullptr;
    }
    return std::shared_ptr<QApplication>(ChartApplication());
  }

  void SaveLandPng(const Land& land, LandPart part, Output& output) override {
    // Any part other than Outlined and Cells comes out as the window's part alone.
    SavePng(part == LandPart::Outlined ? LandPicture(land)
            : part == LandPart::Cells  ? CellsPicture(land)
                                       : ShownPicture(land),
            output);
  }

  void SavePopulationPlot(const PopulationSeries& series,
                          const std::string& caption, const ChartLook& look,
                          Output& output, const std::string& format) override {
    ::SavePopulationPlot(series, caption, look, output, format);
  }
  void SaveSweepPlot(const SweepFinals& finals, const std::string& caption,
                     const ChartLook& look, Output& output,
                     const std::string& format) override {
    ::SaveSweepPlot(finals, caption, look, output, format);
  }
  void SaveSpreadPlot(const std::vector<StatsRow>& rows, bool logX,
                      const std::string& caption, const ChartLook& look,
                      Output& output, const std::string& format) override {
    ::SaveSpreadPlot(rows, logX, caption, look, output, format);
  }
  void SaveMeasurePlot(const std::vector<MeasurePoint>& rows,
                       const std::string& measure, MeasureSummary summary,
                       bool logX, const std::string& caption,
                       const ChartLook& look, Output& output,
                       const std::string& format) override {
    ::SaveMeasurePlot(rows, measure, summary, logX, caption, look, output,
                      format);
  }
  void SaveEndingsPlot(const std::vector<SummaryRow>& rows,
                       const std::string& caption, const ChartLook& look,
                       Output& output, const std::string& format) override {
    ::SaveEndingsPlot(rows, caption, look, output, format);
  }
  // The points come apart from the rows here, so a point without any rows still has a curve.
  void SaveSurvivalPlot(const std::vector<DesignPoint>& points,
                        const std::vector<SurvivalRow>& rows,
                        std::int64_t first, std::int64_t last,
                        const SurvivalLook& survival,
                        const std::string& caption, const ChartLook& look,
                        Output& output, const std::string& format) override {
    ::SaveSurvivalPlot(points, rows, first, last, survival, caption, look,
                       output, format);
  }
};

}  // namespace

// C linkage keeps the name unmangled, so that it can be looked up as plain text once the library
// is loaded. The visibility attribute exports it even when the build hides symbols by default.
extern "C" __attribute__((visibility("default"))) PictureLibrary*
TolvanePictureLibrary() {
  // Made on the first call and the same object on each later one. It belongs to the library, so a
  // caller must not delete it, nor use it after the library is unloaded.
  static Drawn drawn;
  return &drawn;
}
