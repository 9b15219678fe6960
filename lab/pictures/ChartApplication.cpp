#include "ChartApplication.h"

#include <cstdio>
#include <cstdlib>

#include "InputError.h"

namespace {

void QuietQt(QtMsgType type, const QMessageLogContext& /*context*/,
             const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "tolvane-lab: error: %s\n",
                 OneLine(message.toStdString()).c_str());
    std::_Exit(1);
  }
}

}  // namespace

std::unique_ptr<QApplication> ChartApplication() {
  static int argc = 1;
  static char name[] = "tolvane-lab";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's PDF writer writes its fonts in the order of a hash table: with a
  // seed of its own in each process, the same chart would come out in
  // different bytes.
  QHashSeed::setDeterministicGlobalSeed();
  qInstallMessageHandler(QuietQt);
  return std::make_unique<QApplication>(argc, argv);
}
