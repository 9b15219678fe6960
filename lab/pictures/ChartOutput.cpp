/*
 * Settles a chart's format and output from its option's path, and makes the Qt application that
 * drawing needs. The constructor declares the output, CheckPoints can then refuse too many points,
 * and Open comes before any drawing. An empty id_ marks a chart not asked for and makes both calls
 * do nothing. The path check and both help texts read the one list in ChartEndings, so they agree.
 */
#include "ChartOutput.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Charts.h"
#include "InputError.h"
#include "Pictures.h"

namespace {

// Drops every message but a fatal one, which ends the process here with status 1, before Qt would
// abort it.
void QuietQt(QtMsgType type, const QMessageLogContext& /*context*/,
             const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "tolvane-lab: error: %s\n",
                 OneLine(message.toStdString()).c_str());
    std::_Exit(1);
  }
}

}  // namespace

const std::vector<std::string>& ChartEndings() {
  static const std::vector<std::string> endings{"png", "svg", "pdf"};
  return endings;
}

std::string ChartFormatsNamed() {
  std::string named;
  const std::vector<std::string>& endings = ChartEndings();
  for (std::size_t i = 0; i < endings.size(); ++i) {
    named += i == 0 ? "" : i + 1 == endings.size() ? " or " : ", ";
    for (const char c : endings[i]) {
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

std::unique_ptr<QApplication> ChartApplication() {
  // QApplication keeps references to argc and argv, so they are static to outlive it.
  static int argc = 1;
  static char name[] = "tolvane-lab";
  static char* argv[] = {name, nullptr};
  // Set before the application is constructed, since it picks its platform then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's PDF writer writes its fonts in the order of a hash table: with a
  // seed of its own in each process, the same chart would come out in
  // different bytes.
  QHashSeed::setDeterministicGlobalSeed();
  qInstallMessageHandler(QuietQt);
  return std::make_unique<QApplication>(argc, argv);
}

ChartOutput::ChartOutput(const std::string& path, OutputSet& outputs,
                         const std::string& option)
    : outputs_(outputs), option_(option) {
  if (!path.empty()) {
    // Another ending throws here, before anything is declared.
    format_ = PictureFormat(path, option, ChartEndings());
    id_ = outputs.Declare(option, path);
  }
}

void ChartOutput::Open() {
  // A command's charts share the one application object a process may have.
  if (id_ && QCoreApplication::instance() == nullptr) {
    application_ = ChartApplication();
  }
}

void ChartOutput::CheckPoints(std::size_t points) const {
  // Exactly MostPointsCharted points still pass.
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
