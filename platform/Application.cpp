#include "Application.h"

#include <QAbstractEventDispatcher>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// What Qt says while it starts, held back until it is known whether the
// start failed: a failure then gets one line, not Qt's six.
struct HeldMessage {
  QtMsgType Type;
  std::string Category;
  QString Text;
};
std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr;

void SayNoDisplay() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const QByteArray display = qgetenv("DISPLAY");
  if (!platform.isEmpty() && !platform.startsWith("xcb")) {
    std::fprintf(stderr,
                 "tolvane: cannot open the display of platform \"%s\"\n",
                 platform.constData());
  } else if (display.isEmpty()) {
    std::fprintf(stderr,
                 "tolvane: cannot open the display: DISPLAY is not set\n");
  } else {
    std::fprintf(stderr, "tolvane: cannot open the display \"%s\"\n",
                 display.constData());
  }
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context,
                       const QString& text) {
  if (type == QtFatalMsg) {
    SayNoDisplay();
    std::_Exit(1);
  }
  held.push_back(
      {type, context.category != nullptr ? context.category : "", text});
}

TDeferredShow* deferred = nullptr;

// Qt keeps a reference to these for the life of the application.
int qtArgc = 1;
char* qtArgv[] = {nullptr, nullptr};

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Tolvane"));
}

std::unique_ptr<TApplication> TApplication::Start(const char* programPath,
                                                  const char* desktopId,
                                                  const char* iconName,
                                                  const char* fallbackIcon) {
  qtArgv[0] = const_cast<char*>(programPath);
  passOn = qInstallMessageHandler(HoldWhileStarting);
  auto application = std::make_unique<TApplication>(qtArgc, qtArgv);
  qInstallMessageHandler(passOn);
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr,
                                     message.Category.c_str());
    qt_message_output(message.Type, context, message.Text);
  }
  held.clear();
  setDesktopFileName(QString::fromLatin1(desktopId));
  setWindowIcon(QIcon::fromTheme(QString::fromLatin1(iconName),
                                 QIcon(QString::fromLatin1(fallbackIcon))));
  return application;
}

bool TApplication::Defer(TDeferredShow& show) {
  if (deferred == &show) {
    return false;
  }
  ShowDeferredNow();
  deferred = &show;
  return true;
}

void TApplication::ShowDeferredNow() {
  // Cleared first: showing may send events, which must not show again.
  if (TDeferredShow* const show = std::exchange(deferred, nullptr)) {
    show->ShowDeferred();
  }
}

void TApplication::Withdraw(TDeferredShow& show) {
  if (deferred == &show) {
    deferred = nullptr;
  }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    ShowDeferredNow();
    const bool handled = QApplication::notify(receiver, event);
    ShowDeferredNow();
    return handled;
  } catch (const std::exception& error) {
    ShowException(&error);
  } catch (...) {
    ShowException(nullptr);
  }
  return false;
}

void TApplication::ProcessMessages() {
  // Under X with the glib dispatcher, input that the X connection has
  // already read waits in Qt's window-system queue, and that queue is only
  // looked at in a pass that follows a wake-up of the dispatcher. A handler
  // that pumps from inside that queue's delivery (a "Run" or "Step" press
  // starting a nested loop) would otherwise not see the presses queued
  // behind its own until something posts an event. The wake-up makes every
  // pass look.
  QAbstractEventDispatcher* dispatcher = eventDispatcher();
  if (dispatcher != nullptr) {
    dispatcher->wakeUp();
  }
  processEvents();
}

void TApplication::ProcessNewMessages() { processEvents(); }

void TApplication::HandleMessage() {
  processEvents(QEventLoop::WaitForMoreEvents);
}

int TApplication::Run() { return exec(); }

void TApplication::ShowException(const std::exception* error) {
  const QString message =
      error != nullptr ? QString::fromLocal8Bit(error->what()) : QString();
  QMessageBox::critical(nullptr, applicationName(), message);
}
