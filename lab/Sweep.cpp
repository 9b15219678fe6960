#include "Sweep.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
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

SweepRow OneRun(const SweepPlan& plan, std::uint64_t index) {
  const bool seeded = Seeded(plan);
  const std::uint64_t seeds = SeedsPerSlider(plan);
  RunPlan start = plan.Start;
  start.Slider = plan.Sliders[index / seeds];
  start.Seed = plan.FirstSeed + static_cast<std::uint32_t>(index % seeds);
  StartedRun run = StartRun(start);
  Land& land = run.TheLand;
  NullView view;
  SweepRow row{.Slider = start.Slider,
               .Seed = seeded ? std::optional(start.Seed) : std::nullopt,
               .FinalA = land.PopulationA,
               .FinalB = land.PopulationB,
               .Generations = run.Generation + plan.Generations,
               .EndedAt = {},
               .Reason = Ending(land, false),
               .Steps = {}};
  if (row.Reason != EndedBecause::Not) {
    row.EndedAt = run.Generation;
  }
  GenerationRow step{.Generation = run.Generation,
                     .GroupA = land.PopulationA,
                     .GroupB = land.PopulationB,
                     .CellsChanged = 0,
                     .Draws = 0};
  const auto keep = [&] {
    if (plan.Every > 0 &&
        (step.Generation - run.Generation) % plan.Every == 0) {
      row.Steps.push_back(step);
    }
  };
  keep();
  for (std::int64_t done = 0; done < plan.Generations; ++done) {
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
    keep();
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
        for (; next <= last; next += plan.Every) {
          step.Generation = next;
          row.Steps.push_back(step);
        }
      }
      break;
    }
  }
  row.FinalA = land.PopulationA;
  row.FinalB = land.PopulationB;
  return row;
}

// Rows computed and not yet handed out, in slots by their index.
class Window {
 public:
  explicit Window(std::size_t size) : slots_(size) {}

  // Blocks until row `index` may be computed; false once the sweep stops.
  bool WaitForRoom(std::uint64_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(
        lock, [&] { return stopped_ || index < handedOut_ + slots_.size(); });
    return !stopped_;
  }

  void Put(std::uint64_t index, SweepRow row) {
    {
      const std::lock_guard lock(mutex_);
      slots_[index % slots_.size()] = std::move(row);
    }
    changed_.notify_all();
  }

  // Blocks until row `index`, the next to hand out, is there, and takes it.
  SweepRow Take(std::uint64_t index) {
    std::unique_lock lock(mutex_);
    std::optional<SweepRow>& slot = slots_[index % slots_.size()];
    changed_.wait(lock, [&] { return slot.has_value(); });
    SweepRow row = std::move(*slot);
    slot.reset();
    handedOut_ = index + 1;
    lock.unlock();
    changed_.notify_all();
    return row;
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<SweepRow>> slots_;
  std::uint64_t handedOut_ = 0;
  bool stopped_ = false;
};

}  // namespace

bool Seeded(const SweepPlan& plan) {
  return plan.Start.Setup == SetupKind::Random && !plan.Start.Start;
}

std::uint64_t SweepRuns(const SweepPlan& plan) {
  return plan.Sliders.size() * SeedsPerSlider(plan);
}

void RunSweep(const SweepPlan& plan,
              const std::function<void(const SweepRow&)>& each) {
  const std::uint64_t first = plan.FirstRun;
  const std::uint64_t total = plan.RunCount.value_or(SweepRuns(plan) - first);
  // Rows with many steps hold more: fewer of them wait at once.
  const std::int64_t steps =
      plan.Every > 0 ? plan.Generations / plan.Every + 1 : 0;
  const std::size_t rowsAheadPerJob = static_cast<std::size_t>(
      std::max<std::int64_t>(2, 1024 / (1 + steps / 64)));
  Window window(rowsAheadPerJob * static_cast<std::size_t>(plan.Jobs));
  std::atomic<std::uint64_t> next{0};
  auto work = [&] {
    for (std::uint64_t i = next++; i < total && window.WaitForRoom(i);
         i = next++) {
      window.Put(i, OneRun(plan, first + i));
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
      each(window.Take(i));
    }
  } catch (...) {
    window.Stop();
    throw;
  }
}

std::vector<SweepRow> RunSweep(const SweepPlan& plan) {
  std::vector<SweepRow> rows;
  RunSweep(plan, [&](const SweepRow& row) { rows.push_back(row); });
  return rows;
}
