#include "FrameFit.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

// The outer geometry moved onto the screen that `window` opens on.
QRect OnScreen(const QWidget& window, const QRect& outer) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    return outer;
  }
  QRect available = screen->availableGeometry();
  // At a fractional scale the platform rounds the frame's place and size to
  // device pixels each on its own, and the area's own edge is rounded too:
  // a logical pixel of margin keeps the rounded frame inside.
  const qreal ratio = screen->devicePixelRatio();
  if (ratio != std::floor(ratio)) {
    available.adjust(0, 0, -1, -1);
  }
  return Inside(outer, available);
}

}  // namespace

QRect Inside(QRect frame, const QRect& available) {
  frame.moveLeft(
      std::max(std::min(frame.left(), available.right() + 1 - frame.width()),
               available.left()));
  frame.moveTop(
      std::max(std::min(frame.top(), available.bottom() + 1 - frame.height()),
               available.top()));
  return frame;
}

TFrameFit::TFrameFit(QWidget* window, QRect outer)
    : QObject(window), window_(window), outer_(outer) {
  window_->setGeometry(OnScreen(*window_, outer_));
  window_->installEventFilter(this);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

TFrameFit::~TFrameFit() { StopWatching(); }

bool TFrameFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ &&
      (event->type() == QEvent::Show || event->type() == QEvent::Move ||
       event->type() == QEvent::Resize)) {
    TryFit();
  }
  return false;
}

bool TFrameFit::nativeEventFilter(const QByteArray& eventType, void* message,
                                  qintptr* /*result*/) {
  if (eventType != "xcb_generic_event_t") {
    return false;
  }
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  constexpr unsigned SentByOthers = 0x80;
  if ((event->response_type & ~SentByOthers) != XCB_PROPERTY_NOTIFY) {
    return false;
  }
  const auto* property = static_cast<const xcb_property_notify_event_t*>(
      static_cast<const void*>(event));
  if (window_->windowHandle() != nullptr &&
      property->window == window_->winId()) {
    // Qt takes the new margins in after this filter has seen the event.
    QMetaObject::invokeMethod(this, &TFrameFit::TryFit, Qt::QueuedConnection);
  }
  return false;
}

void TFrameFit::TryFit() {
  if (!watching_ || window_->windowHandle() == nullptr) {
    return;
  }
  const QMargins frame = window_->windowHandle()->frameMargins();
  if (frame.isNull()) {
    return;
  }
  StopWatching();
  window_->resize(outer_.width() - frame.left() - frame.right(),
                  outer_.height() - frame.top() - frame.bottom());
  // A top-level's move places its frame.
  window_->move(OnScreen(*window_, outer_).topLeft());
}

void TFrameFit::StopWatching() {
  if (!watching_) {
    return;
  }
  watching_ = false;
  window_->removeEventFilter(this);
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}
