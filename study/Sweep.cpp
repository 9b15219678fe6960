#include "Sweep.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "PlanError.h"
#include "ReorderBuffer.h"
#include "SweepRun.h"

bool Seeded(const SweepPlan& plan) { return Seeded(plan.Start); }

std::string SeedsText(const SweepPlan& plan) {
  if (!Seeded(plan)) {
    return {};
  }
  if (plan.SeedList.empty()) {
    return std::to_string(plan.FirstSeed) + ".." +
           std::to_string(plan.LastSeed);
  }
  std::string text;
  for (const std::uint32_t seed : plan.SeedList) {
    if (!text.empty()) {
      text += ',';
    }
    text += std::to_string(seed);
  }
  return text;
}

bool Mixed(const SweepPlan& plan) {
  return !plan.APercents.empty() && !plan.BPercents.empty();
}

std::vector<DesignPoint> DesignPoints(const SweepPlan& plan) {
  std::vector<DesignPoint> points;
  for (const int slider : plan.Sliders) {
    if (!Mixed(plan)) {
      points.push_back({.Slider = slider});
      continue;
    }
    for (const int a : plan.APercents) {
      for (const int b : plan.BPercents) {
        points.push_back({.Slider = slider, .APercent = a, .BPercent = b});
      }
    }
  }
  return points;
}

std::uint64_t SweepRuns(const SweepPlan& plan) {
  return DesignPoints(plan).size() * SeedsPerPoint(plan);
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

std::vector<std::uint64_t> RunsByPoint(const SweepPlan& plan) {
  const RunSpan runs = RunsOf(plan);
  const std::uint64_t seeds = SeedsPerPoint(plan);
  std::vector<std::uint64_t> counts;
  const std::uint64_t points = DesignPoints(plan).size();
  for (std::uint64_t point = 0; point < points; ++point) {
    const std::uint64_t first = std::max(runs.First, point * seeds);
    const std::uint64_t end =
        std::min(runs.First + runs.Count, (point + 1) * seeds);
    counts.push_back(end > first ? end - first : 0);
  }
  return counts;
}

void RunSweep(const SweepPlan& plan, const SweepHandler& each) {
  const RunSpan runs = RunsOf(plan);
  constexpr std::size_t RunsAheadPerJob = 16;
  const std::uint64_t done = std::min(plan.Done, runs.Count);
  ReorderBuffer buffer(RunsAheadPerJob * static_cast<std::size_t>(plan.Jobs),
                       done);
  std::atomic<std::uint64_t> next{done};
  auto work = [&] {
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
  };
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
            .FewerJobs = {},
            .Idle = {}});
  return rows;
}
