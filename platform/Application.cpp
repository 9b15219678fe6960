#include "Application.h"

#include <QMessageBox>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Tolvane"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(&error);
  } catch (...) {
    ShowException(nullptr);
  }
  return false;
}

void TApplication::ProcessMessages() { processEvents(); }

void TApplication::HandleMessage() {
  processEvents(QEventLoop::WaitForMoreEvents);
}

int TApplication::Run() { return exec(); }

void TApplication::ShowException(const std::exception* error) {
  const QString message =
      error != nullptr ? QString::fromLocal8Bit(error->what()) : QString();
  QMessageBox::critical(nullptr, applicationName(), message);
}
