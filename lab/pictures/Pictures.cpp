/*
 * Paints a land as an image, a square of pixels for each cell, and writes images out as PNG.
 * CellsPicture does the painting, and the other two pictures crop or outline its result.
 */
#include "Pictures.h"

#include <QPainter>

#include <algorithm>

#include "LandLook.h"
#include "OutputDevice.h"

namespace {

constexpr QRect ShownPart(0, 0, ShownWidth, ShownHeight);

}  // namespace

QImage CellsPicture(const Land& land) {
  const int pixels = PictureCellPixels(land.Shape());
  QImage picture(land.Width() * pixels, land.Height() * pixels,
                 QImage::Format_RGB32);
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      const QRgb colour = 0xFF000000U | CellColour(CurrentCell(land, x, y));
      for (int dy = 0; dy < pixels; ++dy) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y * pixels + dy));
        // With 4 pixels a cell, x = 2 fills pixels 8 to 11 of the line.
        std::fill(line + x * pixels, line + (x + 1) * pixels, colour);
      }
    }
  }
  return picture;
}

QImage ShownPicture(const Land& land) {
  if (land.Shape() != LandShape{}) {
    return CellsPicture(land);
  }
  return CellsPicture(land).copy(ShownPart);
}

QImage LandPicture(const Land& land) {
  QImage picture = CellsPicture(land);
  if (land.Shape() != LandShape{}) {
    return picture;
  }
  QPainter painter(&picture);
  painter.setPen(QPen(QColor::fromRgb(BackgroundColour), 3));
  // The pen is 3 wide and centred on its line, so the rectangle is drawn in by one pixel at each
  // side to keep the outline inside the part: 100 pixels across, the lines run at 1 and 98 and
  // cover 0 to 2 and 97 to 99.
  painter.drawRect(ShownPart.adjusted(1, 1, -2, -2));
  return picture;
}

void SavePng(const QImage& picture, Output& output) {
  OutputDevice device(output);
  picture.save(&device, "PNG");
  // Checked before the commit, which has to come last.
  device.Check();
  output.Commit();
}
