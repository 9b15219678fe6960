#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

// Paces a window's repaints to the display: at most one repaint per frame
// interval. A repaint asked for sooner is held back and sent when the
// interval is over, or at once by Flush(). Immediate repaints (repaint())
// are not held.
class TFramePacer : public QObject {
  Q_OBJECT

 public:
  explicit TFramePacer(QWidget* window, int intervalMs = 16);

  // Sends a held-back repaint now, to be painted by the next event pass.
  void Flush();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Release();

  QWidget* window_;
  int intervalMs_;
  QElapsedTimer sinceLast_;
  QTimer later_;
  bool held_ = false;
  bool passNext_ = false;
};
