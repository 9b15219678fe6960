/*
 * Ties a command's chart option to a declared output and the picture library. The constructor
 * settles format and output, and whether id_ is set then decides if Open and CheckPoints do
 * anything.
 */
#include "ChartOutput.h"

#include <cctype>

#include "ChartData.h"
#include "InputError.h"
#include "PictureFormat.h"
#include "PictureLibrary.h"

const std::vector<std::string>& ChartEndings() {
  static const std::vector<std::string> endings{"png", "svg", "pdf"};
  return endings;
}

std::string ChartFormatsNamed() {
  std::string named;
  const std::vector<std::string>& endings = ChartEndings();
  for (std::size_t i = 0; i < endings.size(); ++i) {
    // No separator before the first name, " or " before the last, and a comma before those
    // between.
    named += i == 0 ? "" : i + 1 == endings.size() ? " or " : ", ";
    for (const char c : endings[i]) {
      // toupper is undefined for negative values, which a plain char may hold, hence the cast.
      named += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return named;
}

std::string ChartPathType() {
  std::string type;
  for (const std::string& ending : ChartEndings()) {
    type += (type.empty() ? "FILE." : "|FILE.") + ending;
  }
  return type;
}

ChartOutput::ChartOutput(const std::string& path, OutputSet& outputs,
                         const std::string& option)
    : outputs_(outputs), option_(option) {
  if (!path.empty()) {
    // The format is checked first, so a wrong ending throws before the output is declared.
    format_ = PictureFormat(path, option, ChartEndings());
    id_ = outputs.Declare(option, path);
  }
}

void ChartOutput::Open() {
  if (id_) {
    // Keeping the handle in a member keeps the application object alive as long as this chart.
    application_ = Pictures(option_).StartCharts();
  }
}

void ChartOutput::CheckPoints(std::size_t points) const {
  if (id_ && points > MostPointsCharted) {
    throw InputError(option_ + ": a chart tells at most " +
                     std::to_string(MostPointsCharted) +
                     " design points apart by their colours, and the sweep "
                     "has " +
                     std::to_string(points) +
                     ": chart a sweep of fewer (--slider, --a, --b, --size, "
                     "--a-survives-with, --b-dies-with)");
  }
}
