// Time per generation: the first 100 generations of a fresh random land each
// round (a new seed every round, the set-up outside the timing, so that no
// round replays what the processor has already learnt), and a land that has
// run a while. The window's commit (a report per changed cell, here to a
// view that ignores them) and the commit of runs nobody watches, on every
// vector width, side by side with the plain reference rule of the tests.
// Nine repetitions each: the median and the minimum beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "GenerationRule.h"
#include "RecordingView.h"
#include "ReferenceRule.h"
#include "Setups.h"

namespace {

constexpr std::uint32_t Seed = 20261215;

struct Watched {
  static void Generation(Land& land, RandomSource& random, LandView& view) {
    ComputeNextGeneration(land, random);
    CommitGeneration(land, view);
  }
};

struct Unwatched {
  static void Generation(Land& land, RandomSource& random, LandView&) {
    ComputeNextGeneration(land, random);
    CommitUnwatched(land);
  }
};

// The same on narrower vectors than the widest this processor has.
template <VectorWidth Width>
struct UnwatchedOn {
  static void Generation(Land& land, RandomSource& random, LandView&) {
    ComputeNextGeneration(land, random, Width);
    CommitUnwatched(land);
  }
};

// The vectors a rule needs.
template <typename Rule>
constexpr VectorWidth Needs = VectorWidth::Baseline;
template <VectorWidth Width>
constexpr VectorWidth Needs<UnwatchedOn<Width>> = Width;

struct Reference {
  static void Generation(Land& land, RandomSource& random, LandView& view) {
    ReferenceComputeNextGeneration(land, random);
    ReferenceCommitGeneration(land, view);
  }
};

void PerGeneration(benchmark::State& state, int generationsPerRound) {
  state.SetItemsProcessed(state.iterations() * generationsPerRound);
  state.counters["per_generation"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * generationsPerRound,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The first 100 generations of a new random land of Side x Side each round.
template <typename Rule, int Side = LandSize>
void FirstHundred(benchmark::State& state) {
  if (WidestVectors() < Needs<Rule>) {
    state.SkipWithError("the processor lacks these vectors");
    return;
  }
  const auto threshold = static_cast<std::int32_t>(state.range(0));
  NullView view;
  std::uint32_t seed = Seed;
  for (auto _ : state) {
    state.PauseTiming();
    Land land(LandShape{Side, Side});
    RandomSource random;
    RandomPeople(land, random, view, seed++);
    SetBirthThreshold(land, threshold);
    state.ResumeTiming();
    for (int generation = 0; generation < 100; ++generation) {
      Rule::Generation(land, random, view);
    }
    benchmark::DoNotOptimize(land);
  }
  PerGeneration(state, 100);
  state.counters["cell_updates"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 100 * Side * Side,
      benchmark::Counter::kIsRate);
}

// A land that has already run 1,000 generations at threshold 10, run on.
template <typename Rule>
void Settled(benchmark::State& state) {
  NullView view;
  Land land;
  RandomSource random;
  RandomPeople(land, random, view, Seed);
  for (int generation = 0; generation < 1000; ++generation) {
    Watched::Generation(land, random, view);
  }
  for (auto _ : state) {
    Rule::Generation(land, random, view);
    benchmark::DoNotOptimize(land);
  }
  PerGeneration(state, 1);
}

double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

void Repeated(benchmark::internal::Benchmark* benchmark) {
  benchmark->Repetitions(9)->ComputeStatistics("min", Least);
}

BENCHMARK(FirstHundred<Watched>)
    ->Name("FirstHundred/Watched")
    ->Arg(10)
    ->Arg(5)
    ->Apply(Repeated);
BENCHMARK(FirstHundred<Unwatched>)
    ->Name("FirstHundred/Unwatched")
    ->Arg(10)
    ->Arg(5)
    ->Apply(Repeated);
BENCHMARK(FirstHundred<Unwatched, 1024>)
    ->Name("FirstHundred/Unwatched/1024x1024")
    ->Arg(10)
    ->Arg(5)
    ->Apply(Repeated);
BENCHMARK(FirstHundred<UnwatchedOn<VectorWidth::Avx2>>)
    ->Name("FirstHundred/Unwatched/Avx2")
    ->Arg(10)
    ->Arg(5)
    ->Apply(Repeated);
BENCHMARK(FirstHundred<UnwatchedOn<VectorWidth::Baseline>>)
    ->Name("FirstHundred/Unwatched/Baseline")
    ->Arg(10)
    ->Arg(5)
    ->Apply(Repeated);
BENCHMARK(FirstHundred<Reference>)
    ->Name("FirstHundred/Reference")
    ->Arg(10)
    ->Arg(5)
    ->Apply(Repeated);
BENCHMARK(Settled<Watched>)->Name("Settled/Watched")->Apply(Repeated);
BENCHMARK(Settled<Unwatched>)->Name("Settled/Unwatched")->Apply(Repeated);
BENCHMARK(Settled<Reference>)->Name("Settled/Reference")->Apply(Repeated);

}  // namespace

BENCHMARK_MAIN();
