#include "Sweep.h"

#include <atomic>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "InputError.h"
#include "ReorderBuffer.h"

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
  return still ? EndedBecause::StoodStill : EndedBecause::Unended;
}

// A run's step rows are handed on in chunks of this many as they are made.
constexpr std::size_t StepsPerChunk = 1024;

// Hands on a chunk of step rows; false once the sweep has stopped.
using StepSink = std::function<bool(StepChunk&&)>;

// The run `index` of the whole sweep: its slider and seed.
SweepRow RunOf(const SweepPlan& plan, std::uint64_t index) {
  const std::uint64_t seeds = SeedsPerSlider(plan);
  SweepRow row;
  row.Slider = plan.Sliders[index / seeds];
  if (Seeded(plan)) {
    row.Seed = plan.FirstSeed + static_cast<std::uint32_t>(index % seeds);
  }
  return row;
}

// Makes the run `index`: its step rows go to `sink` in chunks as they are
// made; returns its row (without steps), or nothing once the sweep has
// stopped.
std::optional<SweepRow> OneRun(const SweepPlan& plan, std::uint64_t index,
                               const StepSink& sink) {
  SweepRow row = RunOf(plan, index);
  RunPlan start = plan.Start;
  start.Slider = row.Slider;
  start.Seed = row.Seed.value_or(plan.FirstSeed);
  RunState run = StartRun(start);
  const Land& land = run.TheLand;
  const std::int64_t first = run.Generation;
  row.Generations = first + plan.Generations;
  row.Reason = Ending(land, false);
  if (row.Reason != EndedBecause::Unended) {
    row.EndedAt = first;
  }
  GenerationRow step = StartRow(run);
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
    return plan.Every > 0 && (step.Generation - first) % plan.Every == 0;
  };
  if (due()) {
    keep();
  }
  for (std::int64_t done = 0; done < plan.Generations && going; ++done) {
    step = Advance(run);
    // Unchanged, and no draw could give a birth later: a fixed point.
    const bool still =
        step.CellsChanged == 0 && (step.Draws == 0 || land.BirthThreshold <= 0);
    if (due()) {
      keep();
    }
    if (!row.EndedAt && Ending(land, still) != EndedBecause::Unended) {
      row.EndedAt = step.Generation;
      row.Reason = Ending(land, still);
    }
    if (still) {
      // Every later generation is this one again: its rows are written
      // without computing them.
      if (plan.Every > 0) {
        std::int64_t next = step.Generation + plan.Every -
                            (step.Generation - first) % plan.Every;
        for (; next <= row.Generations && going; next += plan.Every) {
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

}  // namespace

bool Seeded(const SweepPlan& plan) { return Seeded(plan.Start); }

std::uint64_t SweepRuns(const SweepPlan& plan) {
  return plan.Sliders.size() * SeedsPerSlider(plan);
}

RunSpan RunsOf(const SweepPlan& plan) {
  const std::uint64_t total = SweepRuns(plan);
  if (!plan.Part) {
    return {.First = 0, .Count = total};
  }
  const auto boundary = [&](std::int64_t k) {
    return total * static_cast<std::uint64_t>(k) /
           static_cast<std::uint64_t>(plan.Part->Count);
  };
  const std::uint64_t first = boundary(plan.Part->Index);
  return {.First = first, .Count = boundary(plan.Part->Index + 1) - first};
}

void RunSweep(const SweepPlan& plan, const SweepHandler& each) {
  const RunSpan runs = RunsOf(plan);
  constexpr std::size_t RunsAheadPerJob = 16;
  ReorderBuffer buffer(RunsAheadPerJob * static_cast<std::size_t>(plan.Jobs));
  std::atomic<std::uint64_t> next{0};
  auto work = [&] {
    for (std::uint64_t i = next++; i < runs.Count && buffer.WaitForRoom(i);
         i = next++) {
      std::optional<SweepRow> row =
          OneRun(plan, runs.First + i, [&](StepChunk&& chunk) {
            return buffer.PutSteps(i, std::move(chunk));
          });
      if (!row) {
        return;
      }
      buffer.PutRow(i, std::move(*row));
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
      throw InputError("--jobs: cannot start a thread: " +
                       std::string(error.what()));
    }
    if (each.FewerJobs) {
      each.FewerJobs(static_cast<int>(workers.size()));
    }
  }
  try {
    for (std::uint64_t i = 0; i < runs.Count; ++i) {
      buffer.Take(i, RunOf(plan, runs.First + i), each);
    }
  } catch (...) {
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
                  rows.back().Steps = std::exchange(steps, {});
                },
            .FewerJobs = {}});
  return rows;
}
