#pragma once

// What the window benchmarks share: a shown window over its own land, and a
// main that runs on Qt's offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include <QTest>

#include "Application.h"
#include "Unit1.h"

struct BenchWindow {
  BenchWindow() {
    SeedRandom(random, 1);
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
  }
  Land land;
  RandomSource random;
  RunFlags flags;
  TForm1 form{land, random, flags};
};

inline int RunWindowBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
