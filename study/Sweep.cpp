/*
 * Spreads runs over worker threads and hands the results out in order on the calling thread.
 * Workers claim run indices from a shared counter and put steps and rows into the ReorderBuffer,
 * from which the caller takes them run by run. The second RunSweep gathers the same stream into a
 * vector.
 */
#include "Sweep.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

#include "PlanError.h"
#include "ReorderBuffer.h"
#include "SweepWorker.h"

void RunSweep(const SweepPlan& plan, const SweepHandler& each) {
  const RunSpan runs = RunsOf(plan);
  constexpr std::size_t RunsAheadPerJob = 16;
  // A plan may have more runs done than this span holds; then nothing is left to do.
  const std::uint64_t done = std::min(plan.Done, runs.Count);
  ReorderBuffer buffer(RunsAheadPerJob * static_cast<std::size_t>(plan.Jobs),
                       done);
  std::atomic<std::uint64_t> next{done};
  auto work = [&] {
    // What escapes a thread ends the process: a worker's failure is the
    // taker's to throw instead.
    try {
      // The atomic increment gives each index to one worker only.
      for (std::uint64_t i = next++; i < runs.Count && buffer.WaitForRoom(i);
           i = next++) {
        std::optional<SweepRow> row =
            MakeRun(plan, runs.First + i, [&](StepChunk&& chunk) {
              return buffer.PutSteps(i, std::move(chunk));
            });
        if (!row) {
          return;
        }
        buffer.PutRow(i, std::move(*row));
      }
    } catch (...) {
      buffer.Fail(std::current_exception());
    }
  };
  // Declared after the buffer and the counter, so the threads are joined before what they use is
  // destroyed.
  std::vector<std::jthread> workers;
  try {
    for (int job = 0; job < plan.Jobs; ++job) {
      workers.emplace_back(work);
    }
  } catch (const std::system_error& error) {
    // The system gives no more threads: the runs are the same with fewer.
    if (workers.empty()) {
      throw NoThread(error.what());
    }
    if (each.FewerJobs) {
      each.FewerJobs(static_cast<int>(workers.size()));
    }
  }
  try {
    for (std::uint64_t i = done; i < runs.Count; ++i) {
      buffer.Take(i, RunOf(plan, runs.First + i), each);
    }
  } catch (...) {
    // Has to precede the rethrow: unwinding joins the workers, and one still waiting for room
    // would hold that up.
    buffer.Stop();
    throw;
  }
}

std::vector<SweepRow> RunSweep(const SweepPlan& plan) {
  std::vector<SweepRow> rows;
  std::vector<GenerationRow> steps;
  RunSweep(plan,
           {.Step = [&](const SweepRow& /*run*/,
                        const GenerationRow& step) { steps.push_back(step); },
            .Row =
                [&](const SweepRow& row) {
                  rows.push_back(row);
                  // Relies on a run's steps coming before its row; the exchange leaves the vector
                  // empty for the next run.
                  rows.back().Steps = std::exchange(steps, {});
                },
            .FewerJobs = {},
            .Idle = {}});
  return rows;
}
