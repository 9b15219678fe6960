// What painting costs in the window: a set-up painting every cell, and one
// generation's commit painting its changed cells, each recorded, filled into
// the paint box's surface and repainted on screen at once; and the commit
// recorded and filled without the repaint. Runs on Qt's offscreen platform
// unless another is asked for.

#include "GenerationRule.h"
#include "RecordingView.h"
#include "Setups.h"
#include "WindowBench.h"

namespace {

void SetUpPainting(benchmark::State& state) {
  BenchWindow window;
  bool groupA = false;
  for (auto _ : state) {
    groupA = !groupA;
    if (groupA) {
      AllGroupA(window.land, window.form);
    } else {
      AllGroupB(window.land, window.form);
    }
    window.form.PaintBox1->repaint();
  }
  state.SetItemsProcessed(state.iterations() * window.land.Cells());
}

// The first generation of a random land, committed again and again, with
// or without repainting the area on screen after each commit.
void GenerationPainting(benchmark::State& state) {
  const bool repaint = state.range(0) != 0;
  BenchWindow window;
  NullView ignored;
  RandomPeople(window.land, window.random, ignored, 20261215);
  ComputeNextGeneration(window.land, window.random);
  const Land before = window.land;
  const int changed = before.Planes.ChangedCount;
  for (auto _ : state) {
    state.PauseTiming();
    window.land = before;
    state.ResumeTiming();
    CommitGeneration(window.land, window.form);
    if (repaint) {
      window.form.PaintBox1->repaint();
    } else {
      TApplication::ShowDeferredNow();  // what the next event would do
    }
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
BENCHMARK(GenerationPainting)
    ->ArgName("repaint")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(GenerationWithoutPainting)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
