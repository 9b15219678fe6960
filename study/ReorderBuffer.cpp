/*
 * Passes the pieces of runs from worker threads to one taker, which hands them on in index order
 * whatever order they are made in. One mutex guards what the threads share, and one condition
 * variable tells of every change, so a waiter tests its own condition again on waking. The
 * handlers are called with the mutex released.
 */
#include "ReorderBuffer.h"

#include <chrono>
#include <utility>

// With 4 slots and handedOut_ at 10, runs 10 to 13 may be made; run 14 waits, as 14 % 4 is still
// run 10's slot.
bool ReorderBuffer::WaitForRoom(std::uint64_t index) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock,
                [&] { return stopped_ || index < handedOut_ + slots_.size(); });
  return !stopped_;
}

bool ReorderBuffer::PutSteps(std::uint64_t index, StepChunk&& chunk) {
  if (chunk.empty()) {
    const std::lock_guard lock(mutex_);
    return !stopped_;
  }
  Slot& slot = slots_[index % slots_.size()];
  {
    std::unique_lock lock(mutex_);
    // The run being handed out is held back by its own chunks, not by the shared budget: steps of
    // later runs could fill that while the taker waits for this one.
    changed_.wait(lock, [&] {
      return stopped_ ||
             (index == handedOut_ ? slot.Chunks.size() < HeadChunks
                                  : waitingSteps_ + chunk.size() <= StepBudget);
    });
    if (stopped_) {
      return false;
    }
    waitingSteps_ += chunk.size();
    slot.Chunks.push_back(std::move(chunk));
  }
  changed_.notify_all();
  return true;
}

void ReorderBuffer::PutRow(std::uint64_t index, SweepRow row) {
  {
    const std::lock_guard lock(mutex_);
    slots_[index % slots_.size()].Row = std::move(row);
  }
  changed_.notify_all();
}

void ReorderBuffer::Take(std::uint64_t index, const SweepRow& run,
                         const SweepHandler& each) {
  Slot& slot = slots_[index % slots_.size()];
  for (;;) {
    std::unique_lock lock(mutex_);
    const auto ready = [&] {
      return failed_ || !slot.Chunks.empty() || slot.Row.has_value();
    };
    constexpr auto Idle = std::chrono::milliseconds(250);
    while (!changed_.wait_for(lock, Idle, ready)) {
      if (each.Idle) {
        lock.unlock();
        each.Idle();
        lock.lock();
      }
    }
    if (failed_) {
      std::rethrow_exception(failed_);
    }
    // The row goes out once no chunk is left, so a worker must put all its steps first.
    if (slot.Chunks.empty()) {
      SweepRow row = std::move(*slot.Row);
      slot.Row.reset();
      handedOut_ = index + 1;
      lock.unlock();
      changed_.notify_all();
      each.Row(row);
      return;
    }
    StepChunk chunk = std::move(slot.Chunks.front());
    slot.Chunks.pop_front();
    waitingSteps_ -= chunk.size();
    lock.unlock();
    changed_.notify_all();
    for (const GenerationRow& step : chunk) {
      each.Step(run, step);
    }
  }
}

void ReorderBuffer::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

void ReorderBuffer::Fail(std::exception_ptr error) {
  {
    const std::lock_guard lock(mutex_);
    if (!failed_) {
      failed_ = std::move(error);
    }
    stopped_ = true;
  }
  changed_.notify_all();
}
