#pragma once

// A fresh run of the built program, under a private X server, driven by real
// X input. Places in the window are given in its client area's logical
// pixels, the window's layout units, and turned into screen pixels by the
// desktop's scale; the land's cells stay 10 screen pixels at any scale.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "XSession.h"

inline constexpr unsigned long Navy = 0x000080;
inline constexpr unsigned long Grey = 0x808080;
inline constexpr unsigned long Red = 0xFF0000;
inline constexpr unsigned long Yellow = 0xFFFF00;
inline constexpr unsigned long Green = 0x008000;

// A place in the window's client area, in logical pixels.
struct Spot {
  int X;
  int Y;
};

inline constexpr Spot LandArea{24, 24};
inline constexpr Spot EmptyLandButton{536 + 64, 88 + 12};
inline constexpr Spot AllGroupAButton{536 + 64, 128 + 16};
inline constexpr Spot AllGroupBButton{536 + 64, 168 + 16};
inline constexpr Spot RandomPeopleButton{536 + 60, 216 + 16};
inline constexpr Spot GenerationBox{544 + 60, 264 + 10};
inline constexpr Spot RandomnessBox{624 + 20, 352 + 10};
inline constexpr Spot RunButton{536 + 32, 384 + 16};
inline constexpr Spot StepButton{616 + 32, 384 + 16};
inline constexpr Spot StopButton{536 + 32, 432 + 16};

class ProgramSession {
 protected:
  explicit ProgramSession(const Desktop& desktop) : scale_(desktop.Dpi / 96.0) {
    if (desktop.WindowManager) {
      x.PauseWithinClicks(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(x.WaitForWindow("Tolvane"));
    // A window manager frames the window and the program then fits the
    // frame to its place: wait until the window has stopped moving.
    ScreenRect client = x.ClientRect();
    int still = 0;
    WaitUntil([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const ScreenRect now = x.ClientRect();
      const bool same = now.X == client.X && now.Y == client.Y &&
                        now.Width == client.Width &&
                        now.Height == client.Height;
      still = same ? still + 1 : 0;
      client = now;
      return still >= 3;
    });
    origin_ = {client.X, client.Y};
    EXPECT_TRUE(x.WaitForPixel(Cell(0, 0).X, Cell(0, 0).Y, Navy));
  }

  // Logical pixels to screen pixels, rounded as the platform rounds.
  int Scaled(int logical) const {
    return static_cast<int>(std::lround(logical * scale_));
  }
  Point OnScreen(Spot spot) const {
    return {origin_.X + Scaled(spot.X), origin_.Y + Scaled(spot.Y)};
  }
  // A screen pixel of the land area, counted from its top-left corner.
  Point InArea(int x, int y) const {
    const Point area = OnScreen(LandArea);
    return {area.X + x, area.Y + y};
  }
  // The middle of cell (x, y).
  Point Cell(int x, int y) const { return InArea(x * 10 + 5, y * 10 + 5); }

  void Click(Point point, unsigned button = 1) {
    x.Click(point.X, point.Y, button);
  }
  void Click(Spot spot, unsigned button = 1) { Click(OnScreen(spot), button); }
  bool Shows(Point point, unsigned long rgb) {
    return x.WaitForPixel(point.X, point.Y, rgb);
  }
  // Selects all of a text box and copies it, until the clipboard holds
  // `expected`; returns the last text read.
  std::string BoxText(Spot box, const std::string& expected) {
    std::string text;
    WaitUntil([&] {
      CopyBox(box);
      return (text = XSession::Clipboard()) == expected;
    });
    return text;
  }
  std::string GenerationText(const std::string& expected) {
    return BoxText(GenerationBox, expected);
  }

  // The generation box read until it shows a number above `floor`; the last
  // number read (or -1).
  int GenerationAbove(int floor) {
    int value = -1;
    WaitUntil(
        [&] {
          value = ReadGeneration();
          return value > floor;
        },
        std::chrono::seconds(30));
    return value;
  }

  // The generation box once three reads in a row agree (or -1).
  int SettledGeneration() {
    int value = -1;
    int same = 0;
    WaitUntil([&] {
      const int now = ReadGeneration();
      same = now == value ? same + 1 : 0;
      value = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return same >= 2;
    });
    return value;
  }

  int ReadGeneration() {
    CopyBox(GenerationBox);
    const std::string text = XSession::Clipboard();
    return text.empty() || text.find_first_not_of("0123456789") != text.npos
               ? -1
               : std::stoi(text);
  }

  XSession x;
  Program program{TOLVANE_PROGRAM};

 private:
  void CopyBox(Spot box) {
    Click(box);
    x.Keys({"Control_L", "a"});
    x.Keys({"Control_L", "c"});
  }

  double scale_;
  Point origin_{};
};

// Tests on the plain desktop, sharing one X server.
class RealWindow : public testing::Test, public ProgramSession {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<XServer>(); }
  static void TearDownTestSuite() { server.reset(); }

  RealWindow() : ProgramSession(PlainDesktop) {}

  static std::unique_ptr<XServer> server;
};

inline std::unique_ptr<XServer> RealWindow::server;

// A desktop of its own for one test: the server exists before the program.
struct OwnServer {
  explicit OwnServer(const Desktop& desktop) : Server(desktop) {}
  XServer Server;
};
