/*
 * Fills and outlines rectangles directly in the surface's pixels. Right and bottom edges are
 * exclusive throughout. Rectangle builds on Fill, which does the clipping.
 */
#include "Canvas.h"

#include <algorithm>

void TCanvas::Fill(int left, int top, int right, int bottom, QRgb colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, surface_.width());
  bottom = std::min(bottom, surface_.height());
  // Also catches rectangles that are empty, inverted or wholly off the surface.
  if (left >= right || top >= bottom) {
    return;
  }
  uchar* bits = surface_.bits();
  const qsizetype stride = surface_.bytesPerLine();
  for (int y = top; y < bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
    std::fill(line + left, line + right, colour);
  }
}

QRect TCanvas::Rectangle(int left, int top, int right, int bottom) {
  const int shownLeft = std::max(left, 0);
  const int shownTop = std::max(top, 0);
  const int shownRight = std::min(right, surface_.width());
  const int shownBottom = std::min(bottom, surface_.height());
  if (shownLeft >= shownRight || shownTop >= shownBottom) {
    return {};
  }
  if (pen_ == brush_) {
    Fill(left, top, right, bottom, brush_);
  } else {
    // The unclipped edges are passed on, so a border beyond the surface stays hidden: with left =
    // -5 the left strip covers only column -5 and Fill drops it.
    Fill(left + 1, top + 1, right - 1, bottom - 1, brush_);
    Fill(left, top, right, top + 1, pen_);
    Fill(left, bottom - 1, right, bottom, pen_);
    Fill(left, top, left + 1, bottom, pen_);
    Fill(right - 1, top, right, bottom, pen_);
  }
  // The part touched, clipped: left -5 and right 10 give x 0 and width 10.
  return {shownLeft, shownTop, shownRight - shownLeft, shownBottom - shownTop};
}
