#include "FrameFit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Inside, KeepsAPlaceThatFitsAndMovesOneThatDoesNotJustEnough) {
  struct Case {
    QRect Frame;
    QRect Available;
    QPoint Placed;
  };
  const std::vector<Case> cases = {
      {{239, 200, 706, 521}, {0, 0, 1920, 1200}, {239, 200}},  // fits
      {{239, 200, 706, 521}, {0, 0, 853, 683}, {147, 162}},  // 1280 x 1024, 1.5
      {{239, 200, 706, 521}, {0, 0, 1093, 614}, {239, 93}},  // 1366 x 768, 1.25
      {{239, 200, 706, 521}, {0, 0, 945, 721}, {239, 200}},  // just fits
      {{239, 200, 706, 521}, {50, 30, 700, 500}, {50, 30}},  // too large
      {{-40, -10, 706, 521}, {0, 24, 1280, 1000}, {0, 24}},  // off the top left
  };
  for (const Case& c : cases) {
    const QRect placed = Inside(c.Frame, c.Available);
    EXPECT_EQ(placed.topLeft(), c.Placed) << c.Available.width();
    EXPECT_EQ(placed.size(), c.Frame.size());
  }
}

}  // namespace
