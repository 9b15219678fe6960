/*
 * Keeps a command's outputs apart and prepares Qt to draw charts without a screen. Constructing a
 * ChartOutput checks the path's ending and adds it to the caller's list, so that RequireDistinct
 * can compare all the outputs before Open creates the chart's file. An empty path means no chart,
 * and both steps then do nothing.
 */
#include "CommandOutputs.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "Numbers.h"
#include "Pictures.h"

namespace {

void QuietQt(QtMsgType type, const QMessageLogContext& /*context*/,
             const QString& message) {
  // Every lesser message is dropped.
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "tolvane-lab: error: %s\n",
                 OneLine(message.toStdString()).c_str());
    std::_Exit(1);
  }
}

}  // namespace

// QApplication keeps references to argc and argv, hence the statics. The platform must be set
// before it is constructed.
std::unique_ptr<QApplication> ChartApplication() {
  static int argc = 1;
  static char name[] = "tolvane-lab";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQt);
  return std::make_unique<QApplication>(argc, argv);
}

void RequireDistinct(
    const std::vector<std::pair<std::string, std::string>>& outputs) {
  std::map<std::string, std::string> seen;
  const auto claim = [&](const std::string& option, const std::string& path) {
    // A device is never replaced: /dev/null takes any number.
    if (NamesADevice(path)) {
      return;
    }
    // emplace leaves an existing entry alone, so `at` still names the option that claimed the file
    // first.
    const auto [at, added] = seen.emplace(OutputIdentity(path), option);
    if (!added) {
      throw LabError(option + ": '" + Shown(path) + "' is also the " +
                     at->second + " output");
    }
  };
  for (const auto& [option, path] : outputs) {
    claim(option, path);
    // With --csv x, a --steps x.json is refused, as it would overwrite the sidecar.
    if (!WrittenDirectly(path)) {
      claim(option + " sidecar", path + ".json");
    }
  }
}

ChartOutput::ChartOutput(
    const std::string& path,
    std::vector<std::pair<std::string, std::string>>& outputs)
    : path_(path) {
  if (!path_.empty()) {
    format_ = PictureFormat(path_, "--plot", true);
    outputs.emplace_back("--plot", path_);
  }
}

void ChartOutput::Open() {
  if (!path_.empty()) {
    file_ = std::make_unique<Output>(path_, "--plot");
    application_ = ChartApplication();
  }
}

void WriteLine(Output& output, const std::string& line) {
  output.Write(line);
  output.Write("\n");
}
