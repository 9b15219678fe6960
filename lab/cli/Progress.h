#pragma once

#include <chrono>
#include <cstdint>

// How far a sweep is, on standard error: on a terminal a line kept up to
// date (the runs done, their share, the rate and the time left), elsewhere
// (a batch job's log) one such line a minute; nothing when quiet, and no
// line kept up to date where the rows themselves go to that terminal.
class Progress {
 public:
  Progress(std::uint64_t total, bool quiet, bool rowsOnTheTerminal);

  void Done();  // a run handed out
  void Tick();  // while waiting for one
  void End() const;

 private:
  void ShowIfDue();
  void Show(const char* end) const;

  enum class Mode { Quiet, Terminal, Log };
  Mode mode_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point shown_;
};
