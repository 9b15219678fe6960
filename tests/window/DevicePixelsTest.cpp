// Cells and the indicator in device pixels. These run at the plain scale and,
// registered once more with QT_SCALE_FACTOR=2, at twice it: the cells stay
// 10 device pixels, and a press is turned into device pixels before it picks
// a cell.
#include <gtest/gtest.h>

#include <QWindow>

#include "Colours.h"
#include "FormFixture.h"

namespace {

using DevicePixels = FormTest;

TEST_F(DevicePixels, APressPaintsTheTenPixelSquareUnderIt) {
  const int ratio = static_cast<int>(form.devicePixelRatio());
  struct Press {
    int X;  // device pixels in the land area
    int Y;
    int CellLeft;
    int CellTop;
  };
  form.ButtonEmptyLandClick();
  for (const Press press : {Press{100, 100, 100, 100}, Press{6, 6, 0, 0},
                            Press{118, 54, 110, 50}}) {
    const QPoint logical =
        form.PaintBox1->pos() + QPoint(press.X, press.Y) / ratio;
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, logical);
    const QImage picture = Picture();
    const int left = 24 * ratio + press.CellLeft;
    const int top = 24 * ratio + press.CellTop;
    EXPECT_EQ(picture.pixel(left, top), RedColour)
        << press.X << ", " << press.Y;
    EXPECT_EQ(picture.pixel(left + 9, top + 9), RedColour);
    EXPECT_EQ(picture.pixel(left + 10, top + 5), GreyColour) << "10 wide";
    EXPECT_EQ(picture.pixel(left + 5, top + 10), GreyColour) << "10 high";
  }
}

TEST_F(DevicePixels, IndicatorKeepsItsFillInsideAOnePixelOutline) {
  const int ratio = static_cast<int>(form.devicePixelRatio());
  form.UpdatePopulationShape(2400, 2000);  // 50 wide, 60 high, red
  const QImage picture = Picture();
  const int left = 560 * ratio;
  const int top = 8 * ratio;
  const int right = left + 50 * ratio - 1;
  const int bottom = top + 60 * ratio - 1;
  const int middleX = (left + right) / 2;
  const int middleY = (top + bottom) / 2;
  constexpr QRgb Black = 0xFF000000;
  EXPECT_EQ(picture.pixel(left, middleY), Black);
  EXPECT_EQ(picture.pixel(right, middleY), Black);
  EXPECT_EQ(picture.pixel(middleX, top), Black);
  EXPECT_EQ(picture.pixel(middleX, bottom), Black);
  EXPECT_EQ(picture.pixel(left + 1, middleY), RedColour);
  EXPECT_EQ(picture.pixel(right - 1, middleY), RedColour);
  EXPECT_EQ(picture.pixel(middleX, top + 1), RedColour);
  EXPECT_EQ(picture.pixel(middleX, bottom - 1), RedColour);
  EXPECT_EQ(picture.pixel(right + 1, middleY), NavyColour);
}

}  // namespace
