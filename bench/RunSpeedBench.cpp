// Generations per second of a run in the real window: "Random People" with a
// fixed seed, "Run", and "Stop" a fixed time later, the presses made through
// the window's own buttons. Under Xvfb use QT_QPA_PLATFORM=xcb with DISPLAY;
// otherwise it runs on the offscreen platform. Also reports how much
// processor time the program uses while it waits after "Step", and the time
// the run loop spends between pumps when the pump has handled an event and
// when it has not.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <ctime>

#include "GenerationRule.h"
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

// Handles an event as a paint does: Qt's fills can leave wide vector state
// in use.
class Filler final : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) {
      return QObject::event(event);
    }
    picture_.fill(Qt::red);
    return true;
  }

 private:
  QImage picture_{65, 65, QImage::Format_RGB32};
};

// Pumps the application's events, with one posted event to handle or none,
// and times what the loop does between pumps: the rule, its guards, the
// count.
class TimingPump final : public EventPump {
 public:
  TimingPump(RunFlags& flags, bool withEvent, int generations)
      : flags_(flags), withEvent_(withEvent), left_(generations) {
    clock_.start();
  }
  void PumpEvents(PumpPass /*pass*/) override {
    between_ += clock_.nsecsElapsed();
    if (--left_ == 0) {
      flags_.StopRequested = true;
    }
    if (withEvent_) {
      QCoreApplication::postEvent(&receiver_, new QEvent(QEvent::User));
    }
    TApplication::ProcessMessages();
    clock_.start();
  }
  void WaitForEvents() override {}
  double SecondsBetween() const { return static_cast<double>(between_) * 1e-9; }

 private:
  RunFlags& flags_;
  bool withEvent_;
  int left_;
  Filler receiver_;
  QElapsedTimer clock_;
  qint64 between_ = 0;
};

void RuleBetweenPumps(benchmark::State& state) {
  constexpr int Generations = 1000;
  Land land;
  RandomSource random;
  SeedRandom(random, 1);
  NullView view;
  RunFlags flags;
  double seconds = 0;
  for (auto _ : state) {
    RandomPeople(land, random, view, 20261215);
    TimingPump pump(flags, state.range(0) != 0, Generations);
    RunContext run{land, random, view, flags, pump};
    PressRun(run);
    state.SetIterationTime(pump.SecondsBetween());
    seconds += pump.SecondsBetween();
  }
  state.counters["us_per_generation"] =
      seconds * 1e6 / (static_cast<double>(state.iterations()) * Generations);
}

BENCHMARK(RuleBetweenPumps)
    ->ArgName("event")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RunUntilStop)
    ->Arg(10)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(WaitAfterStep)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
