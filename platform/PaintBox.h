#pragma once

#include <QImage>
#include <QWidget>
#include <limits>

#include "Canvas.h"

// A drawing area with no background and no painting of its own. Its Canvas
// draws "straight to the screen": into a surface of the area's size that
// paintEvent shows; each drawing call asks for one repaint of the bounding
// rectangle of everything drawn since the last paint, so that the next pass
// of the event loop puts it on screen (the window's frame pacer may hold that
// repaint back for up to a display frame). Clear() makes the area show the
// window's background again.
//
// Drawing and presses are in device pixels, the screen's own: when the
// platform scales the window for a larger text size, the surface has the
// device's resolution and a 10-pixel square stays 10 pixels on screen.
//
// Reports every press of any mouse button (a double click is two presses)
// through MouseDown, in the area's device pixels; while a button is held the
// area keeps the mouse, so coordinates can be negative or beyond its size.
class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent = nullptr);

  // Pen and brush colours, then Rectangle(left, top, right, bottom) in
  // device pixels.
  void SetPenColor(QRgb colour) { canvas_.SetPenColor(colour); }
  void SetBrushColor(QRgb colour) { canvas_.SetBrushColor(colour); }
  void Rectangle(int left, int top, int right, int bottom) {
    if (Shows(left, top, right, bottom)) {
      Draw(left, top, right, bottom);
    }
  }
  // Whether any of [left, right) x [top, bottom) lies in the area: decided
  // from plain integers, as most of what a run reports lies outside.
  bool Shows(int left, int top, int right, int bottom) const {
    return left < shownWidth_ && top < shownHeight_ && right > 0 && bottom > 0;
  }

  // Forgets everything drawn: the area shows the parent's background.
  void Clear();

 signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                 int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor Background() const;
  void EnsureSurface();
  void Draw(int left, int top, int right, int bottom);
  // The widget's rectangle that covers `device`, a rectangle of the surface.
  QRect Logical(const QRect& device) const;

  QImage surface_;
  TCanvas canvas_{surface_};
  QRect pending_;  // device pixels drawn since the last paint, asked for
  // The surface's size in device pixels; unbounded until it exists, so that
  // the first drawing makes it.
  int shownWidth_ = std::numeric_limits<int>::max();
  int shownHeight_ = std::numeric_limits<int>::max();
};
