#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using Display = struct _XDisplay;

// The desktop a test runs on: with or without a window manager (openbox),
// the text size the desktop asks for (Xft.dpi; 96 is the plain size) and
// the screen's size in its pixels.
struct Desktop {
  const char* Name;
  bool WindowManager = false;
  int Dpi = 96;
  int ScreenWidth = 1920;
  int ScreenHeight = 1200;
};

inline constexpr Desktop PlainDesktop{"Plain"};

inline void PrintTo(const Desktop& desktop, std::ostream* out) {
  *out << desktop.Name;
}

// A private X server (Xvfb) for tests of the real program, and real input
// through the XTEST extension. Coordinates are on the screen.
class XServer {
 public:
  // Starts Xvfb on a free display and points DISPLAY at it, then sets the
  // desktop's text size and starts its window manager, if any, and waits
  // until the manager has taken over the screen.
  explicit XServer(const Desktop& desktop = PlainDesktop);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

 private:
  pid_t pid_ = -1;
  pid_t windowManager_ = -1;
};

struct Point {
  int X;
  int Y;
};

struct ScreenRect {
  int X;
  int Y;
  int Width;
  int Height;
};

class XSession {
 public:
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Waits for a mapped top-level window with this name, also inside a
  // window manager's frame; false after 30 seconds.
  bool WaitForWindow(const std::string& name);
  // The client area of the window found last, on the screen.
  ScreenRect ClientRect();
  // Its outer rectangle: the window manager's frame (borders included) where
  // there is one, else the client area.
  ScreenRect OuterRect();
  // The class part of its WM_CLASS, which docks match to a desktop entry's
  // StartupWMClass.
  std::string WindowClass();
  // Asks the window found last to close, as a window manager's close
  // button does (WM_DELETE_WINDOW).
  void RequestClose();

  // Returns once the server has taken in both the press and the release. A
  // window manager holds each press in its grab until it has passed it on,
  // which on busy cores can take a tenth of a second, and input sent on
  // meanwhile was lost or moved: the second press of a double click missing,
  // or arriving at the next click's place, and keys arriving before the
  // click that was to put the keyboard where they belong.
  void Click(int x, int y, unsigned button = 1);
  // A person's press and release lie some milliseconds apart, and a window
  // manager that sees presses first loses a release sent in the same
  // instant: under one, clicks pause this long between their steps.
  void PauseWithinClicks(std::chrono::milliseconds pause) { pause_ = pause; }
  // Left clicks at these places, sent by xdotool in one go: the timing with
  // which a burst of queued presses once showed a pump that left some of
  // them waiting. Returns, as Click does, once the server has taken them
  // all in.
  void ClickAll(const std::vector<Point>& points);
  // Presses the keys (X keysym names, e.g. "Control_L", "a") in order and
  // releases them in reverse.
  void Keys(std::initializer_list<const char*> keys);

  // Waits until the keyboard goes to the window found last: its own focus,
  // or the pointer's window where the server has no focus set. A window
  // manager gives it a moment after a click; keys sent before that can be
  // taken from the widget they were meant for when the window is
  // activated. False after five seconds.
  bool WaitForKeyboard();

  // 0xRRGGBB of one screen pixel.
  unsigned long PixelAt(int x, int y);
  // 0xRRGGBB of every pixel of a screen rectangle, row by row, read in one
  // request so that they all come from the same moment.
  std::vector<unsigned long> PixelsIn(const ScreenRect& rect);
  bool WaitForPixel(int x, int y, unsigned long rgb);

  // The clipboard's text, read with xclip.
  static std::string Clipboard();

 private:
  Display* display_ = nullptr;
  unsigned long window_ = 0;
  std::chrono::milliseconds pause_{0};
};

// For a child just forked from the test program `test`: it ends with the
// test program, however that ends, so that no X server, program or busy loop
// outlives a test that crashed (nor holds its output open, which would leave
// the test runner waiting).
void EndWithTheTest(pid_t test);

// Waits until `done` holds, polling; false when `limit` passes first.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// A process started from a path, with no arguments; ended in the destructor.
class Program {
 public:
  explicit Program(const std::string& path);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Running();
  // Stops the process (SIGSTOP) and lets it go on (SIGCONT).
  void Pause();
  void Resume();
  // The exit code once it has ended by itself within `limit`; -1 otherwise.
  int WaitForExit(std::chrono::milliseconds limit);
  // Processor time used so far (user and system), in clock ticks.
  long ProcessorTicks() const;

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
};
