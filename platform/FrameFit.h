#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>

class QWidget;

// Gives a top-level window an outer geometry: its place on the screen and its
// size, the window manager's frame included. The frame's margins are known
// only some time after the window is shown, and not always with an event
// that says so: after the show, after the first move, or only when the
// manager sets the window's _NET_FRAME_EXTENTS property. So the fit is tried
// on show, on every move and resize and after every property change of the
// window, and made once, when the margins are known; later moves and
// resizes, the user's own, are left alone. Without a window manager there is
// no frame, and the client area has the outer geometry from the start.
//
// The place is kept wherever the frame fits on the screen the window opens
// on; where it would reach past the screen's available area (a small screen,
// a large text size), the frame is moved just enough to lie inside it.
class TFrameFit : public QObject, public QAbstractNativeEventFilter {
 public:
  TFrameFit(QWidget* window, QRect outer);
  ~TFrameFit() override;
  TFrameFit(const TFrameFit&) = delete;
  TFrameFit& operator=(const TFrameFit&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message,
                         qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TryFit();
  void StopWatching();

  QWidget* window_;
  QRect outer_;
  bool watching_ = true;
};

// `frame` moved as little as possible to lie inside `available`; where it is
// wider or taller than that, its left or top edge goes to the area's.
QRect Inside(QRect frame, const QRect& available);
