#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

// Drawing on a surface that stands for the screen under a control: a pen and
// a brush colour and a rectangle operation, painted at once into the pixels.
// Whoever owns the surface shows it (see TPaintBox).
class TCanvas {
 public:
  explicit TCanvas(QImage& surface) : surface_(surface) {}

  void SetPenColor(QRgb colour) { pen_ = colour; }
  void SetBrushColor(QRgb colour) { brush_ = colour; }

  // Fills [left, right) x [top, bottom) with the brush and outlines it one
  // pixel wide with the pen, clipped to the surface. Returns the pixels
  // changed (empty when all of it falls outside).
  QRect Rectangle(int left, int top, int right, int bottom);

 private:
  // [left, right) x [top, bottom), clipped to the surface.
  void Fill(int left, int top, int right, int bottom, QRgb colour);

  QImage& surface_;
  QRgb pen_ = 0xFF000000;
  QRgb brush_ = 0xFFFFFFFF;
};
