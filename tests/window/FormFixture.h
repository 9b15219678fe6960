#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "Colours.h"
#include "Land.h"
#include "RandomSource.h"
#include "RunControl.h"
#include "Unit1.h"

// A shown window over a land and random source of its own, as at start-up.
class FormTest : public testing::Test {
 protected:
  FormTest() {
    SeedRandom(random, 1);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  // The window as it would now appear, in client coordinates.
  QImage Picture() { return form.grab().toImage(); }
  QRgb PixelAt(int x, int y) { return Picture().pixel(x, y); }

  // The colour shown at the first pixel of a land cell.
  static QRgb CellPixel(const QImage& picture, int x, int y) {
    return picture.pixel(24 + x * 10, 24 + y * 10);
  }

  // Every cell the drawing area shows has its state's colour.
  void ExpectLandShown(const QImage& picture) const {
    for (int x = 0; x <= LastVisibleColumn; ++x) {
      for (int y = 0; y <= LastVisibleRow; ++y) {
        ASSERT_EQ(CellPixel(picture, x, y),
                  ShownColour(CurrentCell(land, x, y)))
            << "cell " << x << ", " << y;
      }
    }
  }

  static QRgb ShownColour(CellState state) {
    switch (state) {
      case CellState::Empty:
        return GreyColour;
      case CellState::GroupA:
        return RedColour;
      case CellState::GroupB:
        return YellowColour;
    }
    return 0;
  }

  // The last cells of the land that the 465 x 401 drawing area shows.
  static constexpr int LastVisibleColumn = 46;
  static constexpr int LastVisibleRow = 40;

  Land land;
  RandomSource random;
  RunFlags flags;
  TForm1 form{land, random, flags};
};
