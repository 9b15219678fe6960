// Sweep throughput, in generations per second, with one worker and with one
// per core: slider positions 0..9 x 8 seeds, 200 generations each, with new
// seeds (new lands) every round, so that no round replays one the processor
// has seen. (At 10 a random land stands still within a few generations and
// the run ends early, which would make the count of generations nominal.)
// Then the same with a step row every 10 generations, without measures and
// with clusters on every step row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Sweep.h"

namespace {

void Sweep(benchmark::State& state) {
  SweepPlan plan;
  plan.Every = state.range(1);
  if (state.range(2) != 0) {
    plan.Measures.Add(Measure::Clusters);
  }
  plan.Sliders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  plan.FirstSeed = 1;
  plan.LastSeed = 8;
  plan.Generations = 200;
  plan.Jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunSweep(plan));
    plan.FirstSeed += 8;
    plan.LastSeed += 8;
  }
  const double runs = static_cast<double>(plan.Sliders.size()) *
                      (plan.LastSeed - plan.FirstSeed + 1);
  const double generations = runs * static_cast<double>(plan.Generations);
  state.counters["generations_per_second"] =
      benchmark::Counter(generations * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

BENCHMARK(Sweep)
    ->ArgNames({"jobs", "every", "clusters"})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({1, 10, 0})
    ->Args({1, 10, 1})
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(false)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                          return *std::min_element(v.begin(), v.end());
                        })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
