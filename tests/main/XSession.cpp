#include "XSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

void Stop(pid_t pid) {
  if (pid <= 0) {
    return;
  }
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

}  // namespace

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

XServer::XServer() {
  int fds[2];
  if (pipe(fds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
           "1280x1024x24", "-nolisten", "tcp", "-noreset", nullptr);
    _exit(127);
  }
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
  setenv("DISPLAY", display, 1);
}

XServer::~XServer() { Stop(pid_); }

XSession::XSession() {
  WaitUntil([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; },
            std::chrono::seconds(5));
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open the X display");
  }
}

XSession::~XSession() { XCloseDisplay(display_); }

bool XSession::WaitForWindow(const std::string& name) {
  return WaitUntil([&] {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children,
               &count);
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* title = nullptr;
      XWindowAttributes attributes;
      if (XFetchName(display_, children[i], &title) != 0 && title != nullptr) {
        found = name == title &&
                XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable;
        if (found) {
          window_ = children[i];
        }
        XFree(title);
      }
    }
    if (children != nullptr) {
      XFree(children);
    }
    return found;
  });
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
  XSendEvent(display_, window_, False, NoEventMask, &event);
  XSync(display_, False);
}

void XSession::Click(int x, int y, unsigned button) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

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
    return ~0UL;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFUL;
  XDestroyImage(image);
  return pixel;
}

bool XSession::WaitForPixel(int x, int y, unsigned long rgb) {
  return WaitUntil([&] { return PixelAt(x, y) == rgb; });
}

std::string XSession::Clipboard() {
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

Program::Program(const std::string& path) {
  pid_ = fork();
  if (pid_ == 0) {
    execl(path.c_str(), path.c_str(), nullptr);
    _exit(127);
  }
}

Program::~Program() {
  if (exitCode_ < 0) {
    Stop(pid_);
  }
}

bool Program::Running() {
  return WaitForExit(std::chrono::milliseconds(0)) < 0;
}

int Program::WaitForExit(std::chrono::milliseconds limit) {
  WaitUntil(
      [&] {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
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
  if (rest == nullptr ||
      std::sscanf(rest + 2,
                  "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &user,
                  &system) != 2) {
    return -1;
  }
  return user + system;
}
