#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "CommandOutputs.h"
#include "Commands.h"
#include "CsvColumns.h"
#include "Numbers.h"
#include "Pictures.h"
#include "Sweep.h"

namespace {

// The processors this process may run on (taskset, cgroups and batch
// schedulers narrow them), at least one.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1, CPU_COUNT(&set));
  }
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

}  // namespace

int Sweep(const SweepOptions& options) {
  SweepPlan plan;
  for (const std::int64_t slider :
       ParseValues(options.Sliders, "--slider", 0, MostSlider)) {
    plan.Sliders.push_back(static_cast<int>(slider));
  }
  if (options.Seeds.empty()) {
    throw LabError("--seeds is required");
  }
  const auto [firstSeed, lastSeed] =
      ParseSpan(options.Seeds, "--seeds", 0, MostSeed);
  plan.FirstSeed = static_cast<std::uint32_t>(firstSeed);
  plan.LastSeed = static_cast<std::uint32_t>(lastSeed);
  plan.Generations =
      ParseWhole(options.Generations, "--generations", 0, MostGenerations);
  plan.Jobs =
      options.Jobs.empty()
          ? UsableProcessors()
          : static_cast<int>(ParseWhole(options.Jobs, "--jobs", 1, MostJobs));
  std::vector<std::pair<std::string, std::string>> outputs = {
      {"--csv", options.Csv}};
  ChartOutput chart(options.Plot, outputs);
  RequireDistinct(outputs);
  Output csv(options.Csv, "--csv");
  chart.Open();
  SweepFinals finals;

  const std::uint64_t total =
      plan.Sliders.size() * (std::uint64_t{plan.LastSeed} - plan.FirstSeed + 1);
  const bool progress = isatty(STDERR_FILENO) != 0;
  std::uint64_t done = 0;
  auto shown = std::chrono::steady_clock::now();
  WriteLine(csv, CsvHeader(SweepColumns));
  RunSweep(plan, [&](const SweepRow& row) {
    WriteLine(csv, CsvLine(SweepColumns, row));
    if (chart) {
      finals.Add(row);
    }
    ++done;
    const auto now = std::chrono::steady_clock::now();
    if (progress && now - shown > std::chrono::milliseconds(200)) {
      shown = now;
      std::fprintf(stderr, "\rsweep: %llu of %llu runs",
                   static_cast<unsigned long long>(done),
                   static_cast<unsigned long long>(total));
    }
  });
  if (progress) {
    std::fprintf(stderr, "\rsweep: %llu of %llu runs\n",
                 static_cast<unsigned long long>(total),
                 static_cast<unsigned long long>(total));
  }
  csv.Commit();
  if (chart) {
    SaveSweepPlot(finals, chart.File(), chart.Format());
  }
  return 0;
}
