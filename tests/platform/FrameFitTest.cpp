/*
 * Checks how Inside moves a frame into the available area without resizing it. A frame that fits
 * stays, one that overhangs is shifted back by the overhang, and one too large for the area starts
 * at its top left corner.
 */
#include "FrameFit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Inside, KeepsAPlaceThatFitsAndMovesOneThatDoesNotJustEnough) {
  struct Case {
    const char* Name;
    QRect Frame;
    QRect Available;
    QPoint Placed;
  };
  const QRect window(239, 200, 706, 521);
  // The window ends at 239 + 706 = 945 and 200 + 521 = 721, so an area of 945 by 721 just holds
  // it. In 853 by 683 it moves to 853 - 706 = 147 and 683 - 521 = 162.
  const std::vector<Case> cases = {
      {.Name = "fits",
       .Frame = window,
       .Available = {0, 0, 1920, 1200},
       .Placed = {239, 200}},
      {.Name = "1280 x 1024 at 1.5",
       .Frame = window,
       .Available = {0, 0, 853, 683},
       .Placed = {147, 162}},
      {.Name = "1366 x 768 at 1.25",
       .Frame = window,
       .Available = {0, 0, 1093, 614},
       .Placed = {239, 93}},
      {.Name = "just fits",
       .Frame = window,
       .Available = {0, 0, 945, 721},
       .Placed = {239, 200}},
      {.Name = "too large",
       .Frame = window,
       .Available = {50, 30, 700, 500},
       .Placed = {50, 30}},
      {.Name = "off the top left",
       .Frame = {-40, -10, 706, 521},
       .Available = {0, 24, 1280, 1000},
       .Placed = {0, 24}},
  };
  for (const Case& c : cases) {
    const QRect placed = Inside(c.Frame, c.Available);
    EXPECT_EQ(placed.topLeft(), c.Placed) << c.Name;
    EXPECT_EQ(placed.size(), c.Frame.size()) << c.Name;
  }
}

}  // namespace
