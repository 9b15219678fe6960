#include "Canvas.h"

#include <algorithm>

void TCanvas::Fill(const QRect& area, QRgb colour) {
  const QRect clipped = area & surface_.rect();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(surface_.scanLine(y));
    std::fill(line + clipped.left(), line + clipped.right() + 1, colour);
  }
}

QRect TCanvas::Rectangle(int left, int top, int right, int bottom) {
  const QRect area(QPoint(left, top), QPoint(right - 1, bottom - 1));
  const QRect changed = area & surface_.rect();
  if (changed.isEmpty()) {
    return {};
  }
  if (pen_ == brush_) {
    Fill(area, brush_);
    return changed;
  }
  Fill(area.adjusted(1, 1, -1, -1), brush_);
  Fill(QRect(area.left(), area.top(), area.width(), 1), pen_);
  Fill(QRect(area.left(), area.bottom(), area.width(), 1), pen_);
  Fill(QRect(area.left(), area.top(), 1, area.height()), pen_);
  Fill(QRect(area.right(), area.top(), 1, area.height()), pen_);
  return changed;
}
