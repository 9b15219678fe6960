#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <exception>

// Computing without the GIL, so that it can be stopped: by Ctrl+C, and
// when the interpreter exits while a daemon thread computes (as a Jupyter
// kernel shuts down).
//
// An Interruption, made with the GIL held, releases it while it lives and
// takes it back as it ends. Check, called often from the thread that made
// it, throws InterpreterExit once the interpreter exits, and otherwise takes
// the GIL at most every CheckEvery to ask whether a signal came, throwing its
// exception (KeyboardInterrupt) if one did; the caller's loop then unwinds,
// and pybind11 hands the exception to Python.
//
// At exit, StopAll (registered with atexit, so that it runs before the
// interpreter finalises) makes every Check throw and waits until every
// Interruption and every Background has ended, so that no thread of ours
// is left to take the GIL from an interpreter that is gone (which would end
// it where C++ cannot unwind) or to compute on while the process ends.
class Interruption {
 public:
  static constexpr std::chrono::milliseconds CheckEvery{50};

  // Throws InterpreterExit, the GIL kept, once the interpreter exits.
  Interruption();
  ~Interruption();
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;

  void Check();

  // Called with the GIL, once, as the interpreter exits.
  static void StopAll();
  // Whether the interpreter exits: work without an Interruption of its own
  // (see Background) stops once it does.
  static bool Exiting();

 private:
  std::chrono::steady_clock::time_point next_ =
      std::chrono::steady_clock::now() + CheckEvery;
  PyThreadState* saved_;  // the thread's while the GIL is released
};

// Work on a thread that never takes the GIL, counted while it lives so that
// StopAll waits for it; it stops once Interruption::Exiting(). Made with the
// GIL held: throws InterpreterExit once the interpreter exits.
class Background {
 public:
  Background();
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
};

// Python's SystemExit, in the thread that computed when the interpreter
// exited: it ends that thread without a word.
struct InterpreterExit : std::exception {
  const char* what() const noexcept override {
    return "the interpreter is exiting";
  }
};
