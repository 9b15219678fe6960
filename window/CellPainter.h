#pragma once

#include <QRgb>
#include <array>
#include <cstdint>

#include "Land.h"
#include "LandLook.h"
#include "PaintBox.h"

// The land's cells as squares of CellPixels on a drawing area, filled in
// batches. Record keeps the newest colour of a cell that the area shows and
// drops any other at once, from plain integers; Paint fills every cell
// recorded since it last ran. Cells never overlap, so after Paint the area
// holds exactly what filling each cell at Record would have made. The cells
// are the window's land's, LandSize x LandSize.
class CellPainter {
 public:
  // Returns true for the first cell recorded since the last Paint or Forget.
  bool Record(const TPaintBox& box, int x, int y, QRgb colour) {
    const int left = x * CellPixels;
    const int top = y * CellPixels;
    if (!box.Shows(left, top, left + CellPixels, top + CellPixels)) {
      return false;
    }
    QRgb& recorded = colours_[IndexOf(x, y)];
    const bool first = count_ == 0;
    if (recorded == None) {
      order_[count_++] = static_cast<std::uint16_t>(IndexOf(x, y));
    }
    recorded = colour;
    return first;
  }

  void Paint(TPaintBox& box);

  // Drops what is recorded, unpainted.
  void Forget();

 private:
  // Not a colour any cell is painted in: every colour shown is opaque.
  static constexpr QRgb None = 0;
  static constexpr int Cells = LandSize * LandSize;

  // The cell (x, y) in the land's scan order.
  static constexpr int IndexOf(int x, int y) { return x * LandSize + y; }

  std::array<QRgb, Cells> colours_{};  // None where nothing is recorded
  std::array<std::uint16_t, Cells> order_{};
  int count_ = 0;
};
