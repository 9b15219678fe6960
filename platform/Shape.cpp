#include "Shape.h"

#include <QPainter>
#include <algorithm>

TShape::TShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::SetBrushColor(QColor colour) {
  if (colour != brush_) {
    brush_ = colour;
    update();
  }
}

void TShape::SetWidth(int width) {
  width_ = width;
  ApplySize();
}

void TShape::SetHeight(int height) {
  height_ = height;
  ApplySize();
}

void TShape::ApplySize() {
  resize(std::max(width_, 0), std::max(height_, 0));
  setVisible(width_ > 0 && height_ > 0);
}

void TShape::paintEvent(QPaintEvent* /*event*/) {
  // The outline is one device pixel on every side, the fill all inside it,
  // at any scale: black under everything, then the fill inset by a pixel.
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const qreal pixel = 1 / devicePixelRatio();
  painter.fillRect(QRectF(rect()).adjusted(pixel, pixel, -pixel, -pixel),
                   brush_);
}
