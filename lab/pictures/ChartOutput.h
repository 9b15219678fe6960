#pragma once

#include <QApplication>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OutputSet.h"

// Charts need an application object; none is shown, and no display is
// needed, whatever the environment asks for. Qt's own messages are not
// printed: a command-line tool says what went wrong in its own one line.
std::unique_ptr<QApplication> ChartApplication();

// The endings a chart may be written with, each naming its format: "png",
// "svg", "pdf". Options that write a chart describe them with
// ChartFormatsNamed ("PNG, SVG or PDF", for their help) and ChartPathType
// ("FILE.png|FILE.svg|FILE.pdf").
const std::vector<std::string>& ChartEndings();
std::string ChartFormatsNamed();
std::string ChartPathType();

// The chart that `option` may ask for: its format comes from the path's
// ending (InputError for another), and declaring it declares its output in
// `outputs`. Once the outputs are open, Open() makes the application object
// charts need, unless another chart's has. Without a path it is absent and
// Open() does nothing.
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

 private:
  OutputSet& outputs_;
  std::string option_;
  std::optional<OutputSet::Id> id_;
  std::string format_;
  std::unique_ptr<QApplication> application_;
};
