/*
 * Runs the sweep command: it parses the options into a SweepPlan, narrows that to one shard if
 * asked, and streams the rows of RunSweep into CSV outputs and an optional chart. Options are
 * parsed before the first Output is made, so bad input throws before then. The sidecar facts are
 * built from the whole plan first and get the shard added afterwards, which keeps them equal
 * between shards. Commits and the chart come last and are reached only if the sweep did not throw.
 */
#include <sched.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "CommandOutputs.h"
#include "Commands.h"
#include "CsvColumns.h"
#include "Numbers.h"
#include "Pictures.h"
#include "Sidecar.h"
#include "Starts.h"
#include "Sweep.h"

namespace {

// The processors this process may run on (taskset, cgroups and batch
// schedulers narrow them), at least one.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity call can fail, for example where the kernel's CPU mask is larger than cpu_set_t;
  // the hardware count then serves instead, and as that may be 0 when unknown, it is raised to 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1, CPU_COUNT(&set));
  }
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// What the runs of a sweep are, for its sidecars: everything that decides
// its rows, so that two parts of one sweep say the same but for the shard.
QJsonObject SweepFacts(const SweepOptions& options, const SweepPlan& plan) {
  QJsonArray sliders;
  for (const int slider : plan.Sliders) {
    sliders.append(slider);
  }
  QJsonObject runs;
  runs["start"] = StartFacts(options.Land, plan.Start);
  runs["sliders"] = sliders;
  runs["seeds"] = QString::fromStdString(options.Seeds);
  runs["generations"] = static_cast<double>(plan.Generations);
  runs["every"] = static_cast<double>(plan.Every);
  // This counts the whole sweep and not a shard's share, as SweepRuns looks only at sliders and
  // seeds.
  runs["runs"] = static_cast<double>(SweepRuns(plan));
  return runs;
}

}  // namespace

int Sweep(const SweepOptions& options) {
  SweepPlan plan;
  plan.Start =
      ParseStart(options.Land, options.Setup, options.Clicks, "random");
  const bool seeded = Seeded(plan);
  for (const std::int64_t slider :
       ParseValues(options.Sliders, "--slider", 0, MostSlider)) {
    plan.Sliders.push_back(static_cast<int>(slider));
  }
  // Both sides are equal in just the two bad cases: a seeded plan without --seeds (true, true) and
  // an unseeded one with them (false, false).
  if (seeded == options.Seeds.empty()) {
    throw LabError(seeded ? "--seeds is required with --setup random"
                          : "--seeds go with --setup random only");
  }
  if (seeded) {
    const auto [firstSeed, lastSeed] =
        ParseSpan(options.Seeds, "--seeds", 0, MostSeed);
    plan.FirstSeed = static_cast<std::uint32_t>(firstSeed);
    plan.LastSeed = static_cast<std::uint32_t>(lastSeed);
  }
  // A saved land has already used up part of the generation range, so the limit shrinks by its
  // generation and the last one computed stays within MostGenerations.
  const std::int64_t start =
      plan.Start.Start ? plan.Start.Start->Generation : 0;
  plan.Generations = ParseWhole(options.Generations, "--generations", 0,
                                MostGenerations - start);
  plan.Jobs =
      options.Jobs.empty()
          ? UsableProcessors()
          : static_cast<int>(ParseWhole(options.Jobs, "--jobs", 1, MostJobs));
  if (options.Every.empty() != options.Steps.empty()) {
    throw LabError("--every and --steps go together");
  }
  if (!options.Every.empty()) {
    plan.Every = ParseWhole(options.Every, "--every", 1, MostGenerations);
  }
  QJsonObject runs = SweepFacts(options, plan);
  if (!options.Shard.empty()) {
    const std::size_t slash = options.Shard.find('/');
    if (slash == std::string::npos) {
      throw LabError("--shard: expected K/N, got '" + Shown(options.Shard) +
                     "'");
    }
    // The number after the slash is parsed first because it bounds the one before it: parts count
    // from 0, so "2/3" is the last of three and "3/3" is refused.
    const std::int64_t parts =
        ParseWhole(options.Shard.substr(slash + 1), "--shard", 1, MostShards);
    const std::int64_t part =
        ParseWhole(options.Shard.substr(0, slash), "--shard", 0, parts - 1);
    const std::uint64_t total = SweepRuns(plan);
    // Part k covers the runs from boundary(k) up to, but not including, boundary(k + 1).
    // Neighbours share a boundary, so the parts together cover each run once. With 10 runs in 3
    // parts the boundaries are 0, 3, 6 and 10, giving 3, 3 and 4 runs; with 2 runs in 3 parts they
    // are 0, 0, 1 and 2, so part 0 is empty. Multiplying before dividing matters: 10 / 3 * 3 would
    // end at 9 and lose a run.
    const auto boundary = [&](std::int64_t k) {
      return total * static_cast<std::uint64_t>(k) /
             static_cast<std::uint64_t>(parts);
    };
    plan.FirstRun = boundary(part);
    plan.RunCount = boundary(part + 1) - plan.FirstRun;
    runs["shard"] = QJsonObject{{"part", static_cast<double>(part)},
                                {"parts", static_cast<double>(parts)}};
  }

  std::vector<std::pair<std::string, std::string>> outputs = {
      {"--csv", options.Csv}};
  if (!options.Steps.empty()) {
    outputs.emplace_back("--steps", options.Steps);
  }
  ChartOutput chart(options.Plot, outputs);
  RequireDistinct(outputs);
  Output csv(options.Csv, "--csv");
  std::optional<Output> steps;
  if (!options.Steps.empty()) {
    steps.emplace(options.Steps, "--steps");
  }
  chart.Open();
  // The sidecars take `runs` as it stands here, so the shard has to be in it by now.
  csv.SetSidecar(Sidecar("--csv", runs));
  if (steps) {
    steps->SetSidecar(Sidecar("--steps", runs));
  }
  if (chart) {
    chart.File().SetSidecar(Sidecar("--plot", runs));
  }
  SweepFinals finals;

  // For a shard this is its own number of runs, which progress and caption then report.
  const std::uint64_t total = plan.RunCount.value_or(SweepRuns(plan));
  const bool progress = isatty(STDERR_FILENO) != 0;
  std::uint64_t done = 0;
  auto shown = std::chrono::steady_clock::now();
  WriteLine(csv,
            CsvHeader(SweepRunColumns) + "," + CsvHeader(SweepFinalColumns));
  if (steps) {
    WriteLine(*steps, CsvHeader(SweepRunColumns) + "," + CsvHeader(RunColumns));
  }
  // `steps` is dereferenced unchecked: RunSweep makes step rows only when plan.Every is above 0,
  // and --every is refused without --steps.
  const auto writeStep = [&](const SweepRow& run, const GenerationRow& step) {
    WriteLine(*steps,
              CsvLine(SweepRunColumns, run) + "," + CsvLine(RunColumns, step));
  };
  const auto writeRow = [&](const SweepRow& row) {
    WriteLine(csv, CsvLine(SweepRunColumns, row) + "," +
                       CsvLine(SweepFinalColumns, row));
    if (chart) {
      finals.Add(row);
    }
    ++done;
    const auto now = std::chrono::steady_clock::now();
    // Progress goes to a terminal only, and at most once in 200 ms however fast rows arrive; the
    // carriage return makes each report overwrite the one before.
    if (progress && now - shown > std::chrono::milliseconds(200)) {
      shown = now;
      std::fprintf(stderr, "\rsweep: %llu of %llu runs",
                   static_cast<unsigned long long>(done),
                   static_cast<unsigned long long>(total));
    }
  };
  // RunSweep calls both handlers on this thread, whatever the number of jobs, so the outputs,
  // `finals` and `done` need no lock.
  RunSweep(plan, {.Step = writeStep, .Row = writeRow});
  // The time limit above may have skipped the last rows, so the full count is printed once more,
  // with a newline to end the line.
  if (progress) {
    std::fprintf(stderr, "\rsweep: %llu of %llu runs\n",
                 static_cast<unsigned long long>(total),
                 static_cast<unsigned long long>(total));
  }
  csv.Commit();
  if (steps) {
    steps->Commit();
  }
  if (chart) {
    std::string caption = StartCaption(options.Land, plan.Start, false);
    // StartCaption was told to leave the seed out, since a sweep has a range of them.
    if (seeded) {
      caption += ", seeds " + std::to_string(plan.FirstSeed) + ".." +
                 std::to_string(plan.LastSeed);
    }
    caption += ", " + std::to_string(plan.Generations) + " generations, " +
               std::to_string(total) + " runs";
    if (!options.Shard.empty()) {
      caption += " (shard " + options.Shard + ")";
    }
    SaveSweepPlot(finals, caption, chart.File(), chart.Format());
  }
  return 0;
}
