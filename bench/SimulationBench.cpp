// Time per generation (compute and commit, reports ignored), the real rule
// side by side with the plain reference rule of the tests.
#include <benchmark/benchmark.h>

#include "GenerationRule.h"
#include "RecordingView.h"
#include "ReferenceRule.h"
#include "Setups.h"

namespace {

constexpr std::uint32_t Seed = 20261215;

struct Real {
  static void Generation(Land& land, RandomSource& random, LandView& view) {
    ComputeNextGeneration(land, random);
    CommitGeneration(land, view);
  }
};

// The same rule on the vectors every x86-64 processor has.
struct Baseline {
  static void Generation(Land& land, RandomSource& random, LandView& view) {
    ComputeNextGeneration(land, random, VectorWidth::Baseline);
    CommitGeneration(land, view);
  }
};

struct Reference {
  static void Generation(Land& land, RandomSource& random, LandView& view) {
    ReferenceComputeNextGeneration(land, random);
    ReferenceCommitGeneration(land, view);
  }
};

// The first 100 generations of a random land, started afresh each round.
template <typename Rule>
void FirstHundred(benchmark::State& state) {
  const auto threshold = static_cast<std::int32_t>(state.range(0));
  NullView view;
  Land start;
  RandomSource startRandom;
  RandomPeople(start, startRandom, view, Seed);
  SetBirthThreshold(start, threshold);
  for (auto _ : state) {
    Land land = start;
    RandomSource random = startRandom;
    for (int generation = 0; generation < 100; ++generation) {
      Rule::Generation(land, random, view);
    }
    benchmark::DoNotOptimize(land);
  }
  state.SetItemsProcessed(state.iterations() * 100);
  state.counters["per_generation"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 100,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A land that has already run 1,000 generations at threshold 10.
template <typename Rule>
void Settled(benchmark::State& state) {
  NullView view;
  Land land;
  RandomSource random;
  RandomPeople(land, random, view, Seed);
  for (int generation = 0; generation < 1000; ++generation) {
    Real::Generation(land, random, view);
  }
  for (auto _ : state) {
    Rule::Generation(land, random, view);
    benchmark::DoNotOptimize(land);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(FirstHundred<Real>)->Name("FirstHundred/Real")->Arg(10)->Arg(5);
BENCHMARK(FirstHundred<Baseline>)
    ->Name("FirstHundred/Baseline")
    ->Arg(10)
    ->Arg(5);
BENCHMARK(FirstHundred<Reference>)
    ->Name("FirstHundred/Reference")
    ->Arg(10)
    ->Arg(5);
BENCHMARK(Settled<Real>)->Name("Settled/Real");
BENCHMARK(Settled<Baseline>)->Name("Settled/Baseline");
BENCHMARK(Settled<Reference>)->Name("Settled/Reference");

}  // namespace

BENCHMARK_MAIN();
