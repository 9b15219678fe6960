#include "Sweep.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "GenerationRule.h"
#include "Numbers.h"
#include "Setups.h"

namespace {

std::uint64_t SeedsPerSlider(const SweepPlan& plan) {
  return Seeded(plan) ? std::uint64_t{plan.LastSeed} - plan.FirstSeed + 1 : 1;
}

EndedBecause Ending(const Land& land, bool still) {
  if (land.PopulationA == 0) {
    return EndedBecause::DiedOutA;
  }
  if (land.PopulationB == 0) {
    return EndedBecause::DiedOutB;
  }
  return still ? EndedBecause::StoodStill : EndedBecause::Not;
}

// A run's step rows, handed on in chunks of this many as they are made.
constexpr std::size_t StepsPerChunk = 1024;
using StepChunk = std::vector<GenerationRow>;

// Hands on a chunk of step rows; false once the sweep has stopped.
using StepSink = std::function<bool(StepChunk&&)>;

// The run `index` of the plan: its step rows go to `sink` in chunks as they
// are made; returns its row (without steps), or nothing once the sweep has
// stopped.
// The run `index` of the plan: its slider and seed.
SweepRow RunOf(const SweepPlan& plan, std::uint64_t index) {
  const std::uint64_t seeds = SeedsPerSlider(plan);
  SweepRow row;
  row.Slider = plan.Sliders[index / seeds];
  if (Seeded(plan)) {
    row.Seed = plan.FirstSeed + static_cast<std::uint32_t>(index % seeds);
  }
  return row;
}

std::optional<SweepRow> OneRun(const SweepPlan& plan, std::uint64_t index,
                               const StepSink& sink) {
  SweepRow row = RunOf(plan, index);
  RunPlan start = plan.Start;
  start.Slider = row.Slider;
  start.Seed = row.Seed.value_or(plan.FirstSeed);
  StartedRun run = StartRun(start);
  Land& land = run.TheLand;
  NullView view;
  row.FinalA = land.PopulationA;
  row.FinalB = land.PopulationB;
  row.Generations = run.Generation + plan.Generations;
  row.Reason = Ending(land, false);
  if (row.Reason != EndedBecause::Not) {
    row.EndedAt = run.Generation;
  }
  GenerationRow step{.Generation = run.Generation,
                     .GroupA = land.PopulationA,
                     .GroupB = land.PopulationB,
                     .CellsChanged = 0,
                     .Draws = 0};
  StepChunk chunk;
  bool going = true;
  const auto keep = [&] {
    chunk.push_back(step);
    if (chunk.size() == StepsPerChunk) {
      going = sink(std::move(chunk));
      chunk = {};
    }
  };
  const auto due = [&] {
    return plan.Every > 0 &&
           (step.Generation - run.Generation) % plan.Every == 0;
  };
  if (due()) {
    keep();
  }
  for (std::int64_t done = 0; done < plan.Generations && going; ++done) {
    const GenerationResult result = ComputeNextGeneration(land, run.Random);
    const int changed = CommitGeneration(land, view);
    // Unchanged, and no draw could give a birth later: a fixed point.
    const bool still =
        changed == 0 && (result.Draws == 0 || land.BirthThreshold <= 0);
    step = {.Generation = run.Generation + done + 1,
            .GroupA = land.PopulationA,
            .GroupB = land.PopulationB,
            .CellsChanged = changed,
            .Draws = result.Draws};
    if (due()) {
      keep();
    }
    if (!row.EndedAt && Ending(land, still) != EndedBecause::Not) {
      row.EndedAt = step.Generation;
      row.Reason = Ending(land, still);
    }
    if (still) {
      // Every later generation is this one again: its rows are written
      // without computing them.
      if (plan.Every > 0) {
        const std::int64_t last = row.Generations;
        std::int64_t next = step.Generation + plan.Every -
                            (step.Generation - run.Generation) % plan.Every;
        for (; next <= last && going; next += plan.Every) {
          step.Generation = next;
          keep();
        }
      }
      break;
    }
  }
  if (!going || (!chunk.empty() && !sink(std::move(chunk)))) {
    return std::nullopt;
  }
  row.FinalA = land.PopulationA;
  row.FinalB = land.PopulationB;
  return row;
}

// Runs made and not yet handed out, in slots by their index: each slot holds
// the chunks of its run's steps made so far and, once the run is done, its
// row. The runs ahead of the one being handed out keep at most StepBudget
// steps waiting between them, and that run itself at most HeadChunks chunks:
// beyond that their workers wait, so memory grows neither with the length of
// the runs nor with a slow reader. The run being handed out always gets
// room, as its chunks are taken as they come, so the sweep goes on.
class Window {
 public:
  explicit Window(std::size_t size) : slots_(size) {}

  // Blocks until run `index` may be made; false once the sweep stops.
  bool WaitForRoom(std::uint64_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(
        lock, [&] { return stopped_ || index < handedOut_ + slots_.size(); });
    return !stopped_;
  }

  // Blocks until run `index` has room for `chunk`; false once the sweep
  // stops.
  bool PutSteps(std::uint64_t index, StepChunk&& chunk) {
    Slot& slot = slots_[index % slots_.size()];
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] {
        return stopped_ || (index == handedOut_
                                ? slot.Chunks.size() < HeadChunks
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

  void PutRow(std::uint64_t index, SweepRow row) {
    {
      const std::lock_guard lock(mutex_);
      slots_[index % slots_.size()].Row = std::move(row);
    }
    changed_.notify_all();
  }

  // Hands run `index`, the next to hand out, to `each` as its parts come:
  // every step in order, then the row; `run` says which run it is.
  void Take(std::uint64_t index, const SweepRow& run,
            const SweepHandler& each) {
    Slot& slot = slots_[index % slots_.size()];
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(
          lock, [&] { return !slot.Chunks.empty() || slot.Row.has_value(); });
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

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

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
  std::uint64_t handedOut_ = 0;
  std::size_t waitingSteps_ = 0;
  bool stopped_ = false;
};

}  // namespace

bool Seeded(const SweepPlan& plan) {
  return plan.Start.Setup == SetupKind::Random && !plan.Start.Start;
}

std::uint64_t SweepRuns(const SweepPlan& plan) {
  return plan.Sliders.size() * SeedsPerSlider(plan);
}

void RunSweep(const SweepPlan& plan, const SweepHandler& each) {
  const std::uint64_t first = plan.FirstRun;
  const std::uint64_t total = plan.RunCount.value_or(SweepRuns(plan) - first);
  constexpr std::size_t RunsAheadPerJob = 16;
  Window window(RunsAheadPerJob * static_cast<std::size_t>(plan.Jobs));
  std::atomic<std::uint64_t> next{0};
  auto work = [&] {
    for (std::uint64_t i = next++; i < total && window.WaitForRoom(i);
         i = next++) {
      std::optional<SweepRow> row =
          OneRun(plan, first + i, [&](StepChunk&& chunk) {
            return window.PutSteps(i, std::move(chunk));
          });
      if (!row) {
        return;
      }
      window.PutRow(i, std::move(*row));
    }
  };
  std::vector<std::jthread> workers;
  try {
    for (int job = 0; job < plan.Jobs; ++job) {
      workers.emplace_back(work);
    }
  } catch (const std::system_error& error) {
    // The system gives no more threads: the runs are the same with fewer.
    if (workers.empty()) {
      throw LabError("--jobs: cannot start a thread: " +
                     std::string(error.what()));
    }
    std::fprintf(stderr,
                 "tolvane-lab: the system gave %zu of the %d threads that "
                 "--jobs asked for; the sweep goes on with those\n",
                 workers.size(), plan.Jobs);
  }
  try {
    for (std::uint64_t i = 0; i < total; ++i) {
      window.Take(i, RunOf(plan, first + i), each);
    }
  } catch (...) {
    window.Stop();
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
                  rows.back().Steps = std::exchange(steps, {});
                }});
  return rows;
}
