/*
 * Writes a sweep's progress to standard error, at most once per interval. Done and Tick both ask
 * ShowIfDue, which compares the clock with the last showing, and Show works out the figures from
 * the start time and the count.
 */
#include "Progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// "1:05:09" or "4:07".
std::string Clock(double seconds) {
  // Rounds to the nearest second: 246.6 becomes 247, "4:07".
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600,
                  whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

// Log wins over rowsOnTheTerminal when standard error is no terminal. shown_ copies start_, so
// start_ must stay declared before it; the first line waits a full interval.
Progress::Progress(std::uint64_t total, bool quiet, bool rowsOnTheTerminal)
    : mode_(quiet                        ? Mode::Quiet
            : isatty(STDERR_FILENO) == 0 ? Mode::Log
            : rowsOnTheTerminal          ? Mode::Quiet
                                         : Mode::Terminal),
      total_(total),
      start_(std::chrono::steady_clock::now()),
      shown_(start_) {}

void Progress::Done() {
  ++done_;
  ShowIfDue();
}

void Progress::Tick() { ShowIfDue(); }

// Draws the line a last time with the final count and ends it.
void Progress::End() const {
  if (mode_ == Mode::Terminal) {
    Show("\n");
  }
}

void Progress::ShowIfDue() {
  const auto now = std::chrono::steady_clock::now();
  const auto every = mode_ == Mode::Terminal ? std::chrono::milliseconds(200)
                                             : std::chrono::milliseconds(60000);
  if (mode_ != Mode::Quiet && now - shown_ >= every) {
    shown_ = now;
    Show(mode_ == Mode::Terminal ? "" : "\n");
  }
}

void Progress::Show(const char* end) const {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_)
          .count();
  const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
  const double share = total_ > 0 ? 100.0 * static_cast<double>(done_) /
                                        static_cast<double>(total_)
                                  : 100;
  std::string left = "--:--";
  if (rate > 0) {
    // Unsigned, so done_ must not pass total_. With 50 of 200 done in 10 s, 150 runs at 5 a second
    // leave "0:30".
    left = Clock(static_cast<double>(total_ - done_) / rate);
  }
  std::fprintf(
      stderr, "%ssweep: %llu of %llu runs (%.1f %%), %.1f runs/s, %s left%s",
      mode_ == Mode::Terminal ? "\r\033[K" : "tolvane-lab: ",
      static_cast<unsigned long long>(done_),
      static_cast<unsigned long long>(total_), share, rate, left.c_str(), end);
}
