#pragma once

#include <chrono>

// Lets Ctrl+C stop what computes without the GIL. Check, called often from
// the thread that Python called in on, takes the GIL at most every
// CheckEvery to ask whether a signal came, and throws its exception
// (KeyboardInterrupt) if one did; the caller's loop then unwinds, and
// pybind11 hands the exception to Python.
class Interruption {
 public:
  static constexpr std::chrono::milliseconds CheckEvery{50};

  // Called without the GIL.
  void Check();

 private:
  std::chrono::steady_clock::time_point next_ =
      std::chrono::steady_clock::now() + CheckEvery;
};
