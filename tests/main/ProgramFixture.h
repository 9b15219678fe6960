#pragma once

// A fresh run of the built program, under a private X server shared by the
// tests of one test program, driven by real X input. Without a window
// manager the window's client area is at the window's place on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "XSession.h"

inline constexpr unsigned long Navy = 0x000080;
inline constexpr unsigned long Grey = 0x808080;
inline constexpr unsigned long Red = 0xFF0000;
inline constexpr unsigned long Yellow = 0xFFFF00;
inline constexpr unsigned long Green = 0x008000;

inline constexpr int ClientLeft = 239;
inline constexpr int ClientTop = 200;

struct Point {
  int X;
  int Y;
};

inline Point OnScreen(int clientX, int clientY) {
  return {ClientLeft + clientX, ClientTop + clientY};
}

inline Point Cell(int x, int y) {
  return OnScreen(24 + x * 10 + 5, 24 + y * 10 + 5);
}

inline const Point EmptyLandButton = OnScreen(536 + 64, 88 + 12);
inline const Point AllGroupAButton = OnScreen(536 + 64, 128 + 16);
inline const Point AllGroupBButton = OnScreen(536 + 64, 168 + 16);
inline const Point RandomPeopleButton = OnScreen(536 + 60, 216 + 16);
inline const Point GenerationBox = OnScreen(544 + 60, 264 + 10);
inline const Point RunButton = OnScreen(536 + 32, 384 + 16);
inline const Point StepButton = OnScreen(616 + 32, 384 + 16);
inline const Point StopButton = OnScreen(536 + 32, 432 + 16);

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
    Click(GenerationBox);
    x.Keys({"Control_L", "a"});
    x.Keys({"Control_L", "c"});
    const std::string text = XSession::Clipboard();
    return text.empty() || text.find_first_not_of("0123456789") != text.npos
               ? -1
               : std::stoi(text);
  }

  static std::unique_ptr<XServer> server;
  XSession x;
  Program program{TOLVANE_PROGRAM};
};

inline std::unique_ptr<XServer> RealWindow::server;
