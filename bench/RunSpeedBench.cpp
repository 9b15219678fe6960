// Generations per second of a run in the real window: "Random People" with a
// fixed seed, "Run", and "Stop" a fixed time later, the presses made through
// the window's own buttons. Under Xvfb use QT_QPA_PLATFORM=xcb with DISPLAY;
// otherwise it runs on the offscreen platform. Also reports how much
// processor time the program uses while it waits after "Step".

#include <QElapsedTimer>
#include <QTimer>
#include <ctime>

#include "Setups.h"
#include "WindowBench.h"

namespace {

constexpr int RunMilliseconds = 1000;

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

void RunUntilStop(benchmark::State& state) {
  BenchWindow window;
  double generations = 0;
  double seconds = 0;
  for (auto _ : state) {
    RandomPeople(window.land, window.random, window.form, 20261215);
    SetBirthThreshold(window.land, static_cast<std::int32_t>(state.range(0)));
    QTimer::singleShot(RunMilliseconds, window.form.ButtonStop, [&] {
      QTest::mouseClick(window.form.ButtonStop, Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window.form.ButtonRun, Qt::LeftButton);
    seconds += static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    generations += window.land.Iterations;
  }
  state.counters["generations_per_second"] = generations / seconds;
}

void WaitAfterStep(benchmark::State& state) {
  BenchWindow window;
  AllGroupB(window.land, window.form);
  double processor = 0;
  double wall = 0;
  for (auto _ : state) {
    QTimer::singleShot(0, window.form.ButtonStep, [&] {
      const double startProcessor = ProcessorSeconds();
      QElapsedTimer clock;
      clock.start();
      QTimer::singleShot(
          RunMilliseconds, window.form.ButtonRun, [&, startProcessor, clock] {
            processor += ProcessorSeconds() - startProcessor;
            wall += static_cast<double>(clock.nsecsElapsed()) * 1e-9;
            QTimer::singleShot(0, window.form.ButtonStop, [&] {
              QTest::mouseClick(window.form.ButtonStop, Qt::LeftButton);
            });
            QTest::mouseClick(window.form.ButtonRun, Qt::LeftButton);
          });
    });
    QTest::mouseClick(window.form.ButtonStep, Qt::LeftButton);
  }
  state.counters["processor_share_while_waiting"] = processor / wall;
}

BENCHMARK(RunUntilStop)
    ->Arg(10)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(WaitAfterStep)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
