/*
 * Counts live computations under a mutex so that exit can wait for them. Constructors refuse or
 * add one, destructors subtract one and wake the waiter, and Check looks at the exit flag on every
 * call but at signals only when due.
 */
#include "Interruption.h"

#include <pybind11/pybind11.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex mutex;
std::condition_variable ended;
int working = 0;  // Interruptions and Backgrounds alive
std::atomic<bool> exiting{false};

// Counts one more, the GIL held: StopAll sets `exiting` with it held, so
// that nothing starts after it has waited.
void Start() {
  if (exiting.load()) {
    throw InterpreterExit();
  }
  const std::lock_guard lock(mutex);
  ++working;
}

void End() {
  {
    const std::lock_guard lock(mutex);
    --working;
  }
  ended.notify_all();
}

}  // namespace

Interruption::Interruption() {
  Start();
  saved_ = PyEval_SaveThread();
}

Interruption::~Interruption() {
  // The GIL comes back before the count drops, so StopAll cannot return while this thread still
  // has to take it.
  PyEval_RestoreThread(saved_);
  End();
}

void Interruption::Check() {
  if (exiting.load()) {
    throw InterpreterExit();
  }
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) {
    return;
  }
  next_ = now + CheckEvery;
  const pybind11::gil_scoped_acquire gil;
  if (PyErr_CheckSignals() != 0) {
    throw pybind11::error_already_set();
  }
}

bool Interruption::Exiting() { return exiting.load(); }

void Interruption::StopAll() {
  exiting.store(true);
  // Waiting with the GIL held would deadlock, since an ending Interruption needs it before it
  // reaches End.
  const pybind11::gil_scoped_release released;
  std::unique_lock lock(mutex);
  ended.wait(lock, [] { return working == 0; });
}

Background::Background() { Start(); }

Background::~Background() { End(); }
