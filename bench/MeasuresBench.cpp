// What each measure costs a row, beside the unwatched generation on the
// same lands, on the 100 x 100 land and on one of 1024 x 1024: a pool of
// lands from new seeds, each run 50 generations at threshold 5, gone
// through one after another, so that no call meets the land the call
// before it met. Each measure is asked alone of RowMeasures, as a row
// asks it; the long tables' rows the same way. Nine repetitions each: the
// median and the minimum beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

#include "GenerationRule.h"
#include "Measures.h"
#include "RowMeasures.h"
#include "Setups.h"

namespace {

constexpr std::uint32_t Seed = 20261217;

struct Pooled {
  Land TheLand;
  RandomSource Random;
};

// Many small lands, so that none stays in the cache from one call to the
// next; the large ones outgrow it alone.
std::size_t PoolSizeOf(int side) { return side <= 128 ? 512 : 8; }

std::vector<Pooled>& Pool(int side) {
  static std::map<int, std::vector<Pooled>> pools;
  std::vector<Pooled>& pool = pools[side];
  if (pool.empty()) {
    std::uint32_t seed = Seed;
    for (std::size_t i = 0; i < PoolSizeOf(side); ++i) {
      pool.push_back({Land({.Width = side, .Height = side}), RandomSource()});
      Pooled& one = pool.back();
      RandomPeople(one.TheLand, one.Random, seed++);
      SetBirthThreshold(one.TheLand, 5);
      for (int generation = 0; generation < 50; ++generation) {
        ComputeNextGeneration(one.TheLand, one.Random);
        CommitUnwatched(one.TheLand);
      }
    }
  }
  return pool;
}

template <typename Call>
void OverThePool(benchmark::State& state, Call call) {
  std::vector<Pooled>& pool = Pool(static_cast<int>(state.range(0)));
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

// A generation's part of persistence, and the count on a row.
void PersistenceStep(benchmark::State& state) {
  Persistence persistence;
  persistence.Start(Pool(static_cast<int>(state.range(0))).front().TheLand);
  OverThePool(state, [&](Pooled& one) {
    persistence.Add(one.TheLand);
    benchmark::DoNotOptimize(persistence.Unchanged());
  });
}

// A row filled with `measures` and the long tables `tables` alone.
void Row(benchmark::State& state, MeasureSet measures, LongTableSet tables) {
  RowMeasures row(measures, tables);
  row.Start(Pool(static_cast<int>(state.range(0))).front().TheLand);
  OverThePool(state, [&](Pooled& one) {
    GenerationRow filled{.GroupA = one.TheLand.PopulationA,
                         .GroupB = one.TheLand.PopulationB};
    row.Fill(one.TheLand, filled);
    benchmark::DoNotOptimize(filled);
  });
}

MeasureSet Only(Measure measure) {
  MeasureSet set;
  set.Add(measure);
  return set;
}

LongTableSet OnlyTable(LongTable table) {
  LongTableSet set;
  set.Add(table);
  return set;
}

double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

void Repeated(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100)->Arg(1024)->Repetitions(9)->ComputeStatistics("min",
                                                                    Least);
}

BENCHMARK(UnwatchedGeneration)->Apply(Repeated);
BENCHMARK(PersistenceStep)->Apply(Repeated);

// Every measure by its name, then the long tables.
[[maybe_unused]] const bool Registered = [] {
  for (const MeasureName& measure : MeasureNames) {
    benchmark::RegisterBenchmark(
        (std::string("Row/") + measure.Name).c_str(),
        [kind = measure.Kind](benchmark::State& state) {
          Row(state, Only(kind), {});
        })
        ->Apply(Repeated);
  }
  benchmark::RegisterBenchmark("Row/correlation", [](benchmark::State& state) {
    Row(state, {}, OnlyTable(LongTable::Correlation));
  })->Apply(Repeated);
  benchmark::RegisterBenchmark("Row/cluster_sizes", [](benchmark::State&
                                                           state) {
    Row(state, {}, OnlyTable(LongTable::ClusterSizes));
  })->Apply(Repeated);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
