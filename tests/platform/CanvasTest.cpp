/*
 * Draws rectangles on a 6 by 4 image through TCanvas and checks both the pixels and the rectangle
 * reported as changed. Each case sets the two colours, calls Rectangle, then has Rows turn the
 * image into text to compare with the expected picture. The surface is filled with black first, so
 * a pixel that the call leaves alone reads as a dot.
 */
#include "Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The alpha is full because reading a pixel of a Format_RGB32 image gives alpha 0xFF; without it
// the comparisons in Rows would not match.
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Pen = 0xFFFF0000;
constexpr QRgb Brush = 0xFF00FF00;

// The surface as text, a row per string: '.' untouched, 'p' pen, 'b' brush.
std::vector<std::string> Rows(const QImage& surface) {
  std::vector<std::string> rows;
  for (int y = 0; y < surface.height(); ++y) {
    std::string row;
    for (int x = 0; x < surface.width(); ++x) {
      const QRgb pixel = surface.pixel(x, y);
      row += pixel == Pen ? 'p' : pixel == Brush ? 'b' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

struct RectangleCase {
  const char* Name;
  QRgb PenColour;
  int Left, Top, Right, Bottom;
  std::vector<std::string> Expected;
  // QRect takes a position and a size while the four numbers above are edges, so edges 1, 1, 3, 3
  // give QRect(1, 1, 2, 2).
  QRect Changed;
};

void PrintTo(const RectangleCase& c, std::ostream* out) { *out << c.Name; }

class CanvasRectangle : public testing::TestWithParam<RectangleCase> {};

TEST_P(CanvasRectangle, FillsWithTheBrushOutlinesWithThePenAndClips) {
  const RectangleCase& c = GetParam();
  QImage surface(6, 4, QImage::Format_RGB32);
  surface.fill(Black);
  TCanvas canvas(surface);
  canvas.SetPenColor(c.PenColour);
  canvas.SetBrushColor(Brush);
  EXPECT_EQ(canvas.Rectangle(c.Left, c.Top, c.Right, c.Bottom), c.Changed);
  EXPECT_EQ(Rows(surface), c.Expected);
}

// Where the pen has the brush's colour, outline and fill look alike and the case tests the extent
// alone. Left -3 and right 9 clip to columns 0 to 5, six wide. Left 6 is already past the last
// column, so the null rectangle is expected.
INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasRectangle,
    testing::Values(RectangleCase{"RightAndBottomEdgesAreExclusive",
                                  Brush,
                                  1,
                                  1,
                                  3,
                                  3,
                                  {"......", ".bb...", ".bb...", "......"},
                                  QRect(1, 1, 2, 2)},
                    RectangleCase{"PenOutlinesOnePixelWide",
                                  Pen,
                                  0,
                                  0,
                                  5,
                                  4,
                                  {"ppppp.", "pbbbp.", "pbbbp.", "ppppp."},
                                  QRect(0, 0, 5, 4)},
                    RectangleCase{"ClippedAtTheSurfaceEdges",
                                  Brush,
                                  -3,
                                  2,
                                  9,
                                  9,
                                  {"......", "......", "bbbbbb", "bbbbbb"},
                                  QRect(0, 2, 6, 2)},
                    RectangleCase{"OutsideChangesNothing",
                                  Brush,
                                  6,
                                  0,
                                  16,
                                  4,
                                  {"......", "......", "......", "......"},
                                  QRect()}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
