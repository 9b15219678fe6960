/*
 * Spaces out a window's UpdateRequest events by swallowing those that come too soon and posting
 * one replacement later, from the timer or from Flush.
 */
#include "FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TFramePacer::TFramePacer(QWidget* window, int intervalMs)
    : QObject(window), window_(window), intervalMs_(intervalMs) {
  later_.setSingleShot(true);
  connect(&later_, &QTimer::timeout, this, &TFramePacer::Release);
  window_->installEventFilter(this);
}

bool TFramePacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::UpdateRequest) {
    return false;
  }
  if (passNext_ || !sinceLast_.isValid() ||
      sinceLast_.elapsed() >= intervalMs_) {
    // At 16 ms, a request 5 ms after the last one passed waits 11 ms; others arriving meanwhile
    // are swallowed under the same held_.
    passNext_ = false;
    sinceLast_.start();
    return false;
  }
  if (!held_) {
    held_ = true;
    later_.start(intervalMs_ - static_cast<int>(sinceLast_.elapsed()));
  }
  return true;
}

void TFramePacer::Flush() { Release(); }

void TFramePacer::Release() {
  if (!held_) {
    return;
  }
  held_ = false;
  // Lets the posted request through the filter even when Flush sends it before the interval is
  // over.
  passNext_ = true;
  later_.stop();
  QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest),
                              Qt::LowEventPriority);
}
