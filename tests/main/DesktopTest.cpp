// The built program on the desktops users have: with and without a window
// manager, at the plain and at a larger text size, and with input that
// queues up while the program is busy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramFixture.h"

namespace {

constexpr Desktop Plain{"Plain", false, 96};
constexpr Desktop Managed{"Openbox", true, 96};
constexpr Desktop LargeText{"Plain144dpi", false, 144};
constexpr Desktop ManagedLargeText{"Openbox144dpi", true, 144};
// Screens where the window's place fits, or does not, at some text sizes.
constexpr Desktop Square{"Openbox1280x1024", true, 96, 1280, 1024};
constexpr Desktop SquareLargeText{"Openbox1280x1024at144dpi", true, 144, 1280,
                                  1024};
constexpr Desktop PlainSquareLargeText{"Plain1280x1024at144dpi", false, 144,
                                       1280, 1024};
constexpr Desktop Laptop{"Openbox1366x768", true, 96, 1366, 768};
constexpr Desktop LaptopLargerText{"Openbox1366x768at120dpi", true, 120, 1366,
                                   768};

std::string DesktopName(const testing::TestParamInfo<Desktop>& info) {
  return info.param.Name;
}

class OnEveryDesktop : public testing::TestWithParam<Desktop>,
                       private OwnServer,
                       public ProgramSession {
 protected:
  OnEveryDesktop() : OwnServer(GetParam()), ProgramSession(GetParam()) {}
};

// The window's size and place are its outer ones: the frame's, under a
// window manager, else the client area's. At a larger text size the platform
// scales them, rounding to a pixel, so one pixel either way is allowed there.
// Where the place would put part of the frame off the screen, the frame is
// moved just enough to lie inside it.
TEST_P(OnEveryDesktop, OuterFrameHasTheWindowsPlaceAndSize) {
  const ScreenRect own{Scaled(239), Scaled(200), Scaled(706), Scaled(521)};
  const int slack = GetParam().Dpi == 96 ? 0 : 1;
  // Along each axis: the window's own place where the frame fits, else inside
  // the screen at its far edge, give or take the rounding of a fractional
  // scale.
  const auto placed = [&](int at, int size, int wanted, int screen) {
    return wanted + size <= screen
               ? std::abs(at - wanted) <= slack
               : at >= 0 && at + size <= screen && at + size >= screen - 2;
  };
  ScreenRect outer{};
  const auto matches = [&] {
    outer = GetParam().WindowManager ? x.OuterRect() : x.ClientRect();
    return std::abs(outer.Width - own.Width) <= slack &&
           std::abs(outer.Height - own.Height) <= slack &&
           placed(outer.X, outer.Width, own.X, GetParam().ScreenWidth) &&
           placed(outer.Y, outer.Height, own.Y, GetParam().ScreenHeight);
  };
  EXPECT_TRUE(WaitUntil(matches)) << outer.Width << " x " << outer.Height
                                  << " at " << outer.X << ", " << outer.Y;
  if (GetParam().WindowManager) {
    const ScreenRect client = x.ClientRect();
    EXPECT_LT(client.Width, outer.Width) << "the frame takes its share";
    EXPECT_LT(client.Height, outer.Height);
  }
}

// A press at a screen pixel of the land area hits the cell that the pixel
// lies in, counted in 10-pixel squares, and paints that square, at any scale.
TEST_P(OnEveryDesktop, APressPaintsTheTenPixelSquareUnderIt) {
  struct Press {
    int X;
    int Y;
    int CellLeft;
    int CellTop;
  };
  const std::vector<Press> presses = {
      {100, 100, 100, 100}, {5, 5, 0, 0}, {109, 55, 100, 50}};
  Click(EmptyLandButton);
  EXPECT_TRUE(Shows(Cell(12, 12), Grey));
  for (const Press& press : presses) {
    Click(InArea(press.X, press.Y));
    const int left = press.CellLeft;
    const int top = press.CellTop;
    EXPECT_TRUE(Shows(InArea(left, top), Red)) << press.X << ", " << press.Y;
    EXPECT_TRUE(Shows(InArea(left + 9, top + 9), Red));
    EXPECT_TRUE(Shows(InArea(left + 10, top + 5), Grey)) << "10 pixels wide";
    EXPECT_TRUE(Shows(InArea(left + 5, top + 10), Grey)) << "10 pixels high";
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnEveryDesktop,
                         testing::Values(Plain, Managed, LargeText,
                                         ManagedLargeText, Square,
                                         SquareLargeText, PlainSquareLargeText,
                                         Laptop, LaptopLargerText),
                         DesktopName);

// Presses that queue up together while the program cannot take them (it is
// stopped), then all arrive at once: each "Run" or "Step" starts its loop
// inside the pumping of the one before, which handles what is queued behind
// it at once.
struct Burst {
  const char* Name;
  std::vector<Spot> Presses;
  const char* Shown;  // the generation box once every loop has returned
};

void PrintTo(const Burst& burst, std::ostream* out) { *out << burst.Name; }

class QueuedBurst : public testing::TestWithParam<std::tuple<Desktop, Burst>>,
                    private OwnServer,
                    public ProgramSession {
 protected:
  QueuedBurst()
      : OwnServer(std::get<0>(GetParam())),
        ProgramSession(std::get<0>(GetParam())) {}
};

TEST_P(QueuedBurst, GivesTheNestedLoopsOutcomeAndLeavesTheProgramIdle) {
  const Burst& burst = std::get<1>(GetParam());
  Click(EmptyLandButton);
  EXPECT_EQ(GenerationText("0"), "0");
  program.Pause();
  std::vector<Point> presses;
  for (const Spot& press : burst.Presses) {
    presses.push_back(OnScreen(press));
  }
  x.ClickAll(presses);
  // A window manager sees each press first and then lets it through to the
  // program: give it the time to do so while the program still sleeps.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  program.Resume();
  // No further input until the program has settled: reading the box is
  // input too, and would let in what a faulty pump left queued.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(GenerationText(burst.Shown), burst.Shown);
  x.RequestClose();
  EXPECT_EQ(program.WaitForExit(std::chrono::seconds(10)), 0)
      << "no loop is left waiting";
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, QueuedBurst,
    testing::Combine(
        testing::Values(Plain, Managed),
        testing::Values(
            Burst{"StepStepStop", {StepButton, StepButton, StopButton}, "2"},
            Burst{"RunRunStop", {RunButton, RunButton, StopButton}, "2"})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).Name) +
             std::get<1>(info.param).Name;
    });

}  // namespace
