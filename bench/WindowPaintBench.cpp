// What painting costs in the window: a set-up painting every cell, and one
// generation's commit painting its changed cells, each followed by the pump
// that puts the picture on screen. Runs on Qt's offscreen platform unless
// another is asked for.
#include <benchmark/benchmark.h>

#include <QTest>

#include "Application.h"
#include "GenerationRule.h"
#include "RecordingView.h"
#include "Setups.h"
#include "Unit1.h"

namespace {

struct Window {
  Window() {
    SeedRandom(random, 1);
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
  }
  Land land;
  RandomSource random;
  RunFlags flags;
  TForm1 form{land, random, flags};
};

void SetUpPainting(benchmark::State& state) {
  Window window;
  bool groupA = false;
  for (auto _ : state) {
    groupA = !groupA;
    if (groupA) {
      AllGroupA(window.land, window.form);
    } else {
      AllGroupB(window.land, window.form);
    }
    TApplication::ProcessMessages();
  }
  state.SetItemsProcessed(state.iterations() * CellCount);
}

// The first generation of a random land, committed again and again.
void GenerationPainting(benchmark::State& state) {
  Window window;
  NullView ignored;
  RandomPeople(window.land, window.random, ignored, 20261215);
  ComputeNextGeneration(window.land, window.random);
  const Land before = window.land;
  int changed = 0;
  for (int i = 0; i < CellCount; ++i) {
    changed += static_cast<int>(before.Current[i] != before.Next[i]);
  }
  for (auto _ : state) {
    state.PauseTiming();
    window.land = before;
    state.ResumeTiming();
    CommitGeneration(window.land, window.form);
    TApplication::ProcessMessages();
  }
  state.counters["changed_cells"] = changed;
}

void GenerationWithoutPainting(benchmark::State& state) {
  Land land;
  RandomSource random;
  NullView ignored;
  RandomPeople(land, random, ignored, 20261215);
  ComputeNextGeneration(land, random);
  const Land before = land;
  for (auto _ : state) {
    state.PauseTiming();
    land = before;
    state.ResumeTiming();
    CommitGeneration(land, ignored);
  }
}

BENCHMARK(SetUpPainting)->Unit(benchmark::kMicrosecond);
BENCHMARK(GenerationPainting)->Unit(benchmark::kMicrosecond);
BENCHMARK(GenerationWithoutPainting)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
