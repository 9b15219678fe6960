// The built program, started as a user would under a private X server and
// driven by real X input; what it shows is read back from the server.
#include <gtest/gtest.h>

#include <memory>

#include "XSession.h"

namespace {

constexpr unsigned long Navy = 0x000080;
constexpr unsigned long Grey = 0x808080;
constexpr unsigned long Red = 0xFF0000;
constexpr unsigned long Yellow = 0xFFFF00;
constexpr unsigned long Green = 0x008000;

// Without a window manager the client area is at the window's place.
constexpr int ClientLeft = 239;
constexpr int ClientTop = 200;

struct Point {
  int X;
  int Y;
};

Point OnScreen(int clientX, int clientY) {
  return {ClientLeft + clientX, ClientTop + clientY};
}

Point Cell(int x, int y) { return OnScreen(24 + x * 10 + 5, 24 + y * 10 + 5); }

const Point EmptyLandButton = OnScreen(536 + 64, 88 + 12);
const Point AllGroupAButton = OnScreen(536 + 64, 128 + 16);
const Point AllGroupBButton = OnScreen(536 + 64, 168 + 16);
const Point RandomPeopleButton = OnScreen(536 + 60, 216 + 16);
const Point GenerationBox = OnScreen(544 + 60, 264 + 10);

class RealWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<XServer>(); }
  static void TearDownTestSuite() { server.reset(); }

  RealWindow() {
    EXPECT_TRUE(x.WaitForWindow("Tolvane"));
    EXPECT_TRUE(x.WaitForPixel(Cell(0, 0).X, Cell(0, 0).Y, Navy));
  }

  void Click(Point point, unsigned button = 1) {
    x.Click(point.X, point.Y, button);
  }
  bool Shows(Point point, unsigned long rgb) {
    return x.WaitForPixel(point.X, point.Y, rgb);
  }
  // Selects all of the generation box and copies it, until the clipboard
  // holds `expected`; returns the last text read.
  std::string GenerationText(const std::string& expected) {
    std::string text;
    WaitUntil([&] {
      Click(GenerationBox);
      x.Keys({"Control_L", "a"});
      x.Keys({"Control_L", "c"});
      return (text = XSession::Clipboard()) == expected;
    });
    return text;
  }

  static std::unique_ptr<XServer> server;
  XSession x;
  Program program{TOLVANE_PROGRAM};
};

std::unique_ptr<XServer> RealWindow::server;

TEST_F(RealWindow, SetUpsPaintTheLand) {
  Click(AllGroupAButton);
  EXPECT_TRUE(Shows(Cell(0, 0), Red));
  EXPECT_TRUE(Shows(OnScreen(24 + 460, 24 + 400), Red)) << "the last cell seen";
  EXPECT_TRUE(Shows(OnScreen(24 + 470, 30), Navy)) << "clipped to the area";
  Click(AllGroupBButton);
  EXPECT_TRUE(Shows(Cell(20, 20), Yellow));
  Click(EmptyLandButton);
  EXPECT_TRUE(Shows(Cell(20, 20), Grey));
  Click(RandomPeopleButton);
  int changed = 0;
  WaitUntil([&] {
    changed = 0;
    for (int i = 0; i < 40; ++i) {
      changed +=
          static_cast<int>(x.PixelAt(Cell(i, i).X, Cell(i, i).Y) != Grey);
    }
    return changed > 10;
  });
  EXPECT_GT(changed, 10) << "a random land is not all empty";
}

TEST_F(RealWindow, ClicksCycleACellThroughItsThreeStates) {
  Click(EmptyLandButton);
  EXPECT_TRUE(Shows(Cell(3, 4), Grey));
  Click(Cell(3, 4));
  EXPECT_TRUE(Shows(Cell(3, 4), Red));
  Click(Cell(3, 4), 3);
  EXPECT_TRUE(Shows(Cell(3, 4), Yellow));
  Click(Cell(3, 4), 2);
  EXPECT_TRUE(Shows(Cell(3, 4), Green));
  EXPECT_TRUE(Shows(Cell(3, 5), Grey));
}

TEST_F(RealWindow, GenerationBoxReadsThroughTheClipboard) {
  EXPECT_EQ(GenerationText("EditIterations"), "EditIterations");
  Click(AllGroupBButton);
  EXPECT_TRUE(Shows(Cell(0, 0), Yellow));
  EXPECT_EQ(GenerationText("0"), "0");
}

}  // namespace
