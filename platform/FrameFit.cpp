#include "FrameFit.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

TFrameFit::TFrameFit(QWidget* window, QRect outer)
    : QObject(window), window_(window), outer_(outer) {
  window_->setGeometry(outer_);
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
  window_->move(outer_.topLeft());  // a top-level's move places its frame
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
