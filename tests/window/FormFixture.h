#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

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

  Land land;
  RandomSource random;
  RunFlags flags;
  TForm1 form{land, random, flags};
};
