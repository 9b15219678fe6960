#include "Sweep.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "GenerationRule.h"
#include "Setups.h"

namespace {

SweepRow OneRun(int slider, std::uint32_t seed, std::int64_t generations) {
  Land land;
  RandomSource random;
  NullView view;
  RandomPeople(land, random, view, seed);
  SetBirthThreshold(land, BirthThresholdAt(slider));
  SweepRow row{.Slider = slider,
               .Seed = seed,
               .FinalA = land.PopulationA,
               .FinalB = land.PopulationB,
               .EndedAt = {}};
  if (land.PopulationA == 0 || land.PopulationB == 0) {
    row.EndedAt = 0;
  }
  for (std::int64_t done = 0; done < generations; ++done) {
    const GenerationResult result = ComputeNextGeneration(land, random);
    const int changed = CommitGeneration(land, view);
    // Unchanged, and no draw could give a birth later: a fixed point.
    const bool still =
        changed == 0 && (result.Draws == 0 || land.BirthThreshold <= 0);
    if (!row.EndedAt &&
        (still || land.PopulationA == 0 || land.PopulationB == 0)) {
      row.EndedAt = done + 1;
    }
    if (still) {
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

  void Put(std::uint64_t index, const SweepRow& row) {
    {
      const std::lock_guard lock(mutex_);
      slots_[index % slots_.size()] = row;
    }
    changed_.notify_all();
  }

  // Blocks until row `index`, the next to hand out, is there, and takes it.
  SweepRow Take(std::uint64_t index) {
    std::unique_lock lock(mutex_);
    std::optional<SweepRow>& slot = slots_[index % slots_.size()];
    changed_.wait(lock, [&] { return slot.has_value(); });
    const SweepRow row = *slot;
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

void RunSweep(const SweepPlan& plan,
              const std::function<void(const SweepRow&)>& each) {
  const std::uint64_t seeds = std::uint64_t{plan.LastSeed} - plan.FirstSeed + 1;
  const std::uint64_t total = plan.Sliders.size() * seeds;
  constexpr std::size_t RowsAheadPerJob = 1024;
  Window window(RowsAheadPerJob * static_cast<std::size_t>(plan.Jobs));
  std::atomic<std::uint64_t> next{0};
  auto work = [&] {
    for (std::uint64_t i = next++; i < total && window.WaitForRoom(i);
         i = next++) {
      window.Put(i,
                 OneRun(plan.Sliders[i / seeds],
                        plan.FirstSeed + static_cast<std::uint32_t>(i % seeds),
                        plan.Generations));
    }
  };
  std::vector<std::jthread> workers;
  for (int job = 0; job < plan.Jobs; ++job) {
    workers.emplace_back(work);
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
