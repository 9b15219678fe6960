// What each measure costs a call, beside the unwatched generation on the
// same lands: a pool of lands from new seeds, each run 50 generations at
// threshold 5, gone through one after another, so that no call meets the
// land the call before it met. Nine repetitions each: the median and the
// minimum beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "GenerationRule.h"
#include "Measures.h"
#include "Setups.h"

namespace {

constexpr std::uint32_t Seed = 20261217;
constexpr std::size_t PoolSize = 512;

struct Pooled {
  Land TheLand;
  RandomSource Random;
};

std::vector<Pooled>& Pool() {
  static std::vector<Pooled> pool = [] {
    std::vector<Pooled> lands(PoolSize);
    std::uint32_t seed = Seed;
    for (Pooled& one : lands) {
      RandomPeople(one.TheLand, one.Random, seed++);
      SetBirthThreshold(one.TheLand, 5);
      for (int generation = 0; generation < 50; ++generation) {
        ComputeNextGeneration(one.TheLand, one.Random);
        CommitUnwatched(one.TheLand);
      }
    }
    return lands;
  }();
  return pool;
}

template <typename Call>
void OverThePool(benchmark::State& state, Call call) {
  std::vector<Pooled>& pool = Pool();
  std::size_t next = 0;
  for (auto _ : state) {
    call(pool[next]);
    next = (next + 1) % pool.size();
  }
  state.counters["per_call"] = benchmark::Counter(
      static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void UnwatchedGeneration(benchmark::State& state) {
  OverThePool(state, [](Pooled& one) {
    ComputeNextGeneration(one.TheLand, one.Random);
    benchmark::DoNotOptimize(CommitUnwatched(one.TheLand));
  });
}

void Pairs(benchmark::State& state) {
  OverThePool(state, [](Pooled& one) {
    benchmark::DoNotOptimize(CountPairs(one.TheLand));
  });
}

// A generation's part of persistence, and the count on a row.
void PersistenceStep(benchmark::State& state) {
  Persistence persistence;
  persistence.Start(Pool().front().TheLand);
  OverThePool(state, [&](Pooled& one) {
    persistence.Add(one.TheLand);
    benchmark::DoNotOptimize(persistence.Unchanged());
  });
}

void Clusters(benchmark::State& state) {
  OverThePool(state, [](Pooled& one) {
    benchmark::DoNotOptimize(CountClusters(one.TheLand));
  });
}

double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

void Repeated(benchmark::internal::Benchmark* benchmark) {
  benchmark->Repetitions(9)->ComputeStatistics("min", Least);
}

BENCHMARK(UnwatchedGeneration)->Apply(Repeated);
BENCHMARK(Pairs)->Apply(Repeated);
BENCHMARK(PersistenceStep)->Apply(Repeated);
BENCHMARK(Clusters)->Apply(Repeated);

}  // namespace

BENCHMARK_MAIN();
