#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

#include "SweepRow.h"
#include "SweepWorker.h"

// Runs made and not yet handed out, in slots by their index: each slot holds
// the chunks of its run's steps made so far and, once the run is done, its
// row. Workers put; the one taker hands the runs out in index order. The
// runs ahead of the one being handed out keep at most StepBudget steps
// waiting between them, and that run itself at most HeadChunks chunks:
// beyond that their workers wait, so memory grows neither with the length
// of the runs nor with a slow reader. The run being handed out always gets
// room, as its chunks are taken as they come, so the sweep goes on.
class ReorderBuffer {
 public:
  // `size` runs may be made ahead of the one being handed out; the first
  // handed out is run `first`.
  ReorderBuffer(std::size_t size, std::uint64_t first)
      : slots_(size), handedOut_(first) {}

  // Blocks until run `index` may be made; false once the sweep stops.
  bool WaitForRoom(std::uint64_t index);

  // Blocks until run `index` has room for `chunk`; false once the sweep
  // stops. An empty chunk only asks whether it has, without waiting.
  bool PutSteps(std::uint64_t index, StepChunk&& chunk);

  void PutRow(std::uint64_t index, SweepRow row);

  // Hands run `index`, the next to hand out, to `each` as its parts come:
  // every step in order, then the row; `run` says which run it is. Throws
  // what a worker failed with (Fail), as that run may never come.
  void Take(std::uint64_t index, const SweepRow& run, const SweepHandler& each);

  // Ends every wait: the sweep has stopped.
  void Stop();
  // A worker failed with `error` (out of memory, say): the sweep stops, and
  // the taker throws it.
  void Fail(std::exception_ptr error);

 private:
  static constexpr std::size_t HeadChunks = 4;
  static constexpr std::size_t StepBudget = std::size_t{1} << 18;
  struct Slot {
    std::deque<StepChunk> Chunks;
    std::optional<SweepRow> Row;
  };

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;
  std::uint64_t handedOut_;
  std::size_t waitingSteps_ = 0;
  bool stopped_ = false;
  std::exception_ptr failed_;
};
