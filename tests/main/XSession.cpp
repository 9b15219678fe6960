/*
 * Starts a virtual X server and the processes that run on it, sends them input and reads back what
 * the screen shows. The server's constructor puts its display number into DISPLAY, through which
 * the session's connection and the processes forked later find it, so the server has to exist
 * first. WaitForWindow then stores the window id that the geometry, class, close and keyboard
 * calls work on, while clicks and pixel reads use screen coordinates. Waiting for another process
 * to react goes mostly through WaitUntil, and forked children call EndWithTheTest before they turn
 * into another program.
 */
#include "XSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// Asks with SIGTERM, polls for about two seconds (100 times 20 ms), then kills. The guard matters
// because kill takes -1 as every process it may signal and 0 as the caller's own group, and -1 is
// what an unused pid member holds.
void Stop(pid_t pid) {
  if (pid <= 0) {
    return;
  }
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // If the loop has already reaped the child, this call returns -1 rather than 0, so no SIGKILL
  // goes to a pid that may since belong to another process.
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

// Runs a program found on PATH with `input` as its standard input. `arguments` includes the
// program's own name first and ends with a null pointer. The input is written whole before the
// function returns, and the caller has to reap the returned pid.
pid_t Start(const char* program, const char* const* arguments,
            const char* input) {
  int fds[2];
  if (pipe(fds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t test = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    EndWithTheTest(test);
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    // The child must give up its own copy of the write end, or its standard input would never
    // reach end of file.
    close(fds[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(program, const_cast<char* const*>(arguments));
    // Reached when the exec fails. _exit leaves out the exit handlers and buffered output that the
    // fork copied from the test program.
    _exit(127);
  }
  close(fds[0]);
  if (write(fds[1], input, std::strlen(input)) < 0) {
    close(fds[1]);
    throw std::runtime_error("cannot write to the started program");
  }
  close(fds[1]);
  return pid;
}

// A window manager following the EWMH convention sets this property on the root window. One item
// is asked for, so count is 1 when it is there and 0 when it is not. The function opens a
// connection of its own because it runs while the server is still being set up, before any session
// exists.
bool WindowManagerRunning() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return false;
  }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, DefaultRootWindow(display),
                     XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0,
                     1, False, AnyPropertyType, &type, &format, &count, &after,
                     &data);
  const bool running = count == 1;
  if (data != nullptr) {
    XFree(data);
  }
  XCloseDisplay(display);
  return running;
}

}  // namespace

// The order matters: the death signal is requested first and the parent compared afterwards. If
// the test ended between the fork and the prctl call, no signal would come, but the changed parent
// pid shows it. `test` must therefore be read before the fork. Linux sends this signal when the
// thread that forked ends, so children belong on a thread that outlives them.
void EndWithTheTest(pid_t test) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != test) {
    _exit(127);
  }
}

// The condition is tested before the clock, so a limit of 0 still gives one check, which Running
// relies on. The limit is looked at between checks and does not interrupt a slow one.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

XServer::XServer(const Desktop& desktop) {
  int fds[2];
  if (pipe(fds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t test = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    EndWithTheTest(test);
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(desktop.ScreenWidth) + "x" +
                               std::to_string(desktop.ScreenHeight) + "x24";
    // Xvfb picks a free display itself and writes its number to the inherited pipe end. Without
    // -noreset the server would reset when its last client leaves, and the text size loaded by
    // xrdb would be lost before the program starts.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
           screen.c_str(), "-nolisten", "tcp", "-noreset", nullptr);
    _exit(127);
  }
  // With the parent's write end closed, the read loop below meets end of file if Xvfb dies early,
  // and the empty number then raises the error instead of a wait without end.
  close(fds[1]);
  // Xvfb writes the number and then a newline; both must be read before the
  // pipe is closed, or Xvfb fails on the second write.
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    throw std::runtime_error("Xvfb did not start");
  }
  char display[24];
  std::snprintf(display, sizeof display, ":%d", std::atoi(number.c_str()));
  // A number of 99 becomes ":99". The setting holds for the whole test process and is inherited by
  // the children started from here on.
  setenv("DISPLAY", display, 1);

  if (desktop.Dpi != 96) {
    const std::string resources = "Xft.dpi: " + std::to_string(desktop.Dpi);
    const char* const xrdb[] = {"xrdb", "-nocpp", "-merge", nullptr};
    const pid_t loader = Start("xrdb", xrdb, resources.c_str());
    int status = 0;
    // xrdb has to finish before the constructor returns, since a program started earlier could
    // read the old text size.
    waitpid(loader, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw std::runtime_error("xrdb could not set the text size");
    }
  }
  if (desktop.WindowManager) {
    const char* const openbox[] = {"openbox", nullptr};
    windowManager_ = Start("openbox", openbox, "");
    if (!WaitUntil(WindowManagerRunning)) {
      throw std::runtime_error("openbox did not take over the screen");
    }
  }
}

XServer::~XServer() {
  // The window manager is a client of the server, so it goes first and can still end in an orderly
  // way. Without one the pid is -1 and Stop does nothing.
  Stop(windowManager_);
  Stop(pid_);
}

XSession::XSession() {
  WaitUntil([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; },
            std::chrono::seconds(5));
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open the X display");
  }
}

XSession::~XSession() { XCloseDisplay(display_); }

namespace {

// The first viewable window named `name` at or below `window`, or 0.
Window FindNamed(Display* display, Window window, const std::string& name,
                 int depth) {
  char* title = nullptr;
  if (XFetchName(display, window, &title) != 0 && title != nullptr) {
    const bool named = name == title;
    XFree(title);
    XWindowAttributes attributes;
    // Windows that carry the name but are not yet on the screen are passed over, and the search
    // goes on below them.
    if (named && XGetWindowAttributes(display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      return window;
    }
  }
  if (depth == 0) {
    return 0;
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && found == 0; ++i) {
      found = FindNamed(display, children[i], name, depth - 1);
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

}  // namespace

bool XSession::WaitForWindow(const std::string& name) {
  // A window manager puts a client two or three levels below the root.
  constexpr int FrameDepth = 4;
  // A program starting on cores that other work keeps busy can take many
  // seconds to show its window; waiting longer costs nothing.
  return WaitUntil(
      [&] {
        window_ =
            FindNamed(display_, DefaultRootWindow(display_), name, FrameDepth);
        return window_ != 0;
      },
      std::chrono::seconds(30));
}

ScreenRect XSession::ClientRect() {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window_, &attributes);
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which under a window manager is a
  // frame, so the client's corner (0, 0) is translated to root coordinates instead.
  XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0,
                        &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

ScreenRect XSession::OuterRect() {
  // The frame is the client's ancestor that is a child of the root.
  Window outer = window_;
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, outer, &root, &parent, &children, &count) == 0) {
      break;
    }
    if (children != nullptr) {
      XFree(children);
    }
    if (parent == root) {
      break;
    }
    outer = parent;
  }
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, outer, &attributes);
  // X leaves the border out of a window's width and height: 800 wide with a border of 1 covers 802
  // pixels.
  const int border = attributes.border_width;
  return {attributes.x, attributes.y, attributes.width + 2 * border,
          attributes.height + 2 * border};
}

std::string XSession::WindowClass() {
  XClassHint hint{};
  if (XGetClassHint(display_, window_, &hint) == 0) {
    return {};
  }
  std::string name = hint.res_class != nullptr ? hint.res_class : "";
  // Xlib allocated both strings, so the class is copied out before they are released.
  XFree(hint.res_name);
  XFree(hint.res_class);
  return name;
}

void XSession::RequestClose() {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An event sent with an empty mask goes to the client that created the window, whatever events
  // it has selected.
  XSendEvent(display_, window_, False, NoEventMask, &event);
  XSync(display_, False);
}

namespace {

// Whether the server has taken in a press (`down`) or a release of `button`
// and updated the pointer's button state: input behind a press that a
// window manager's synchronous grab holds, until the manager passes the press
// on, waits unprocessed.
bool ButtonIs(Display* display, unsigned button, bool down) {
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX,
                &rootY, &x, &y, &mask);
  // Shifting the first button's mask gives the others: button 3 shifts 0x100 by 2 to 0x400, which
  // is Button3Mask. This fits buttons 1 to 5.
  return ((mask & (Button1Mask << (button - 1))) != 0) == down;
}

}  // namespace

void XSession::Click(int x, int y, unsigned button) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  // The sync sends the motion out before the pause; otherwise it could sit in Xlib's buffer and
  // reach the server together with the press.
  if (pause_.count() > 0) {
    XSync(display_, False);
    std::this_thread::sleep_for(pause_);
  }
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XSync(display_, False);
  WaitUntil([&] { return ButtonIs(display_, button, true); });
  if (pause_.count() > 0) {
    std::this_thread::sleep_for(pause_);
  }
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
  WaitUntil([&] { return ButtonIs(display_, button, false); });
}

void XSession::ClickAll(const std::vector<Point>& points) {
  std::string command = "xdotool";
  for (const Point& point : points) {
    // Points (10, 20) and (30, 40) give "xdotool mousemove 10 20 click 1 mousemove 30 40 click 1",
    // so a single process sends the whole burst.
    command += " mousemove " + std::to_string(point.X) + " " +
               std::to_string(point.Y) + " click 1";
  }
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("xdotool failed: " + command);
  }
  XSync(display_, False);
  WaitUntil([&] { return ButtonIs(display_, 1, false); });
}

// {"Control_L", "a"} presses Control, then a, and releases a before Control, so the letter arrives
// with Control held. A keysym is reduced to its key, so a capital letter needs a Shift key in the
// list.
void XSession::Keys(std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    XTestFakeKeyEvent(display_,
                      XKeysymToKeycode(display_, XStringToKeysym(key)), True,
                      CurrentTime);
  }
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
    XTestFakeKeyEvent(display_,
                      XKeysymToKeycode(display_, XStringToKeysym(*key)), False,
                      CurrentTime);
  }
  XSync(display_, False);
}

unsigned long XSession::PixelAt(int x, int y) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1,
                            AllPlanes, ZPixmap);
  if (image == nullptr) {
    // A failed read gives a value above 0xFFFFFF, which no masked pixel can equal, so WaitForPixel
    // keeps polling.
    return ~0UL;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFUL;
  XDestroyImage(image);
  return pixel;
}

std::vector<unsigned long> XSession::PixelsIn(const ScreenRect& rect) {
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), rect.X, rect.Y,
                static_cast<unsigned>(rect.Width),
                static_cast<unsigned>(rect.Height), AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  if (image == nullptr) {
    return pixels;
  }
  pixels.reserve(static_cast<std::size_t>(rect.Width) * rect.Height);
  for (int y = 0; y < rect.Height; ++y) {
    for (int x = 0; x < rect.Width; ++x) {
      // Pixel (x, y) of the rectangle lands at index y * Width + x: in one 4 wide, (1, 2) is
      // element 9.
      pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFUL);
    }
  }
  XDestroyImage(image);
  return pixels;
}

bool XSession::WaitForKeyboard() {
  const auto focused = [&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == PointerRoot) {
      return true;
    }
    // The window itself or a window inside it.
    for (Window at = focus; at != 0 && at != None;) {
      if (at == window_) {
        return true;
      }
      Window root = 0;
      Window parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (XQueryTree(display_, at, &root, &parent, &children, &count) == 0) {
        return false;
      }
      if (children != nullptr) {
        XFree(children);
      }
      // Climbing ends below the root. Focus on another program's window, or no focus at all,
      // therefore gives false and is polled again.
      at = parent == root ? 0 : parent;
    }
    return false;
  };
  return WaitUntil(focused, std::chrono::seconds(5));
}

bool XSession::WaitForPixel(int x, int y, unsigned long rgb) {
  return WaitUntil([&] { return PixelAt(x, y) == rgb; });
}

std::string XSession::Clipboard() {
  // The timeout ends an xclip whose clipboard owner does not answer. Failures come back as
  // whatever text was read, often none, so callers poll for the text they expect.
  FILE* pipe = popen("timeout 5 xclip -o -selection clipboard", "r");
  if (pipe == nullptr) {
    return {};
  }
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    text += buffer;
  }
  pclose(pipe);
  return text;
}

// The program inherits DISPLAY, so the X server must be up by now. A path that cannot be executed
// shows later as exit code 127.
Program::Program(const std::string& path) {
  const pid_t test = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    EndWithTheTest(test);
    execl(path.c_str(), path.c_str(), nullptr);
    _exit(127);
  }
}

Program::~Program() {
  // A code of 0 or more means the process has been reaped and its pid may be in use again, so it
  // must not be signalled.
  if (exitCode_ < 0) {
    Stop(pid_);
  }
}

// A stopped process still counts as running, because waitpid is not asked to report stops. It also
// does not act on SIGTERM until resumed, so destroying it while paused takes the two seconds up to
// SIGKILL.
void Program::Pause() { kill(pid_, SIGSTOP); }

void Program::Resume() { kill(pid_, SIGCONT); }

bool Program::Running() {
  return WaitForExit(std::chrono::milliseconds(0)) < 0;
}

int Program::WaitForExit(std::chrono::milliseconds limit) {
  WaitUntil(
      [&] {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          // Death by a signal is stored as 128, distinct from a clean 0 and from the -1 of a live
          // process. The code is kept, so later calls return it although waitpid can no longer
          // find the child.
          exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        return exitCode_ >= 0;
      },
      limit);
  return exitCode_;
}

long Program::ProcessorTicks() const {
  const std::string path = "/proc/" + std::to_string(pid_) + "/stat";
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    return -1;
  }
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  if (!read) {
    return -1;
  }
  // Fields after the command name, which ends with the last ')': state is
  // field 3, utime field 14 and stime field 15.
  const char* rest = std::strrchr(line, ')');
  long user = 0;
  long system = 0;
  // The command name may itself hold spaces or brackets, hence the count from its last ')'.
  // Skipping two characters lands on the state; one character and ten numbers are then discarded,
  // fields 3 to 13, before the two that are added.
  if (rest == nullptr ||
      std::sscanf(rest + 2,
                  "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &user,
                  &system) != 2) {
    return -1;
  }
  return user + system;
}
