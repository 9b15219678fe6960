// The built program, started as a user would under a private X server and
// driven by real X input; what it shows is read back from the server.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ProgramFixture.h"

namespace {

TEST_F(RealWindow, SetUpsPaintTheLand) {
  Click(AllGroupAButton);
  EXPECT_TRUE(Shows(Cell(0, 0), Red));
  EXPECT_TRUE(Shows(InArea(460, 400), Red)) << "the last cell seen";
  EXPECT_TRUE(Shows(InArea(470, 6), Navy)) << "clipped to the area";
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

// Docks tie the window to its launcher by the desktop entry's StartupWMClass.
TEST_F(RealWindow, WindowClassIsTheDesktopEntrysStartupWMClass) {
  std::ifstream entry(TOLVANE_DESKTOP_ENTRY);
  std::string line;
  std::string startupClass;
  while (std::getline(entry, line)) {
    if (line.rfind("StartupWMClass=", 0) == 0) {
      startupClass = line.substr(line.find('=') + 1);
    }
  }
  EXPECT_FALSE(startupClass.empty());
  EXPECT_EQ(x.WindowClass(), startupClass);
}

}  // namespace
