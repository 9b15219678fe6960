#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OutputSet.h"
#include "PictureLibrary.h"

// The endings a chart may be written with, each naming its format: "png",
// "svg", "pdf". Options that write a chart describe them with
// ChartFormatsNamed ("PNG, SVG or PDF", for their help) and ChartPathType
// ("FILE.png|FILE.svg|FILE.pdf").
const std::vector<std::string>& ChartEndings();
std::string ChartFormatsNamed();
std::string ChartPathType();

// The chart that `option` may ask for: its format comes from the path's
// ending (InputError for another), and declaring it declares its output in
// `outputs`. Once the outputs are open, Open() loads the picture library and
// makes the application object charts need, unless another chart's has. Without
// a path it is absent and Open() does nothing.
class ChartOutput {
 public:
  ChartOutput(const std::string& path, OutputSet& outputs,
              const std::string& option = "--plot");
  void Open();
  explicit operator bool() const { return id_.has_value(); }
  // InputError, naming the option, where the chart is asked for and would
  // have a colour for each of more than MostPointsCharted design points:
  // for a command to refuse before it runs or draws anything.
  void CheckPoints(std::size_t points) const;

  const std::string& Format() const { return format_; }
  Output& File() { return outputs_[*id_]; }
  // The picture library that draws it, once Open() has loaded it.
  PictureLibrary& Library() const { return Pictures(option_); }

 private:
  OutputSet& outputs_;
  std::string option_;
  std::optional<OutputSet::Id> id_;
  std::string format_;
  std::shared_ptr<void> application_;
};
