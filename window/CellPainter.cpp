/*
 * Empties the batch of recorded cells, by filling them or by dropping them.
 */
#include "CellPainter.h"

void CellPainter::Paint(TPaintBox& box) {
  for (int i = 0; i < count_; ++i) {
    const int cell = order_[i];
    const int left = cell / LandSize * CellPixels;
    const int top = cell % LandSize * CellPixels;
    box.SetPenColor(colours_[cell]);
    box.SetBrushColor(colours_[cell]);
    box.Rectangle(left, top, left + CellPixels, top + CellPixels);
    // Without this, the next Record would not queue the cell again.
    colours_[cell] = None;
  }
  count_ = 0;
}

void CellPainter::Forget() {
  for (int i = 0; i < count_; ++i) {
    colours_[order_[i]] = None;
  }
  count_ = 0;
}
