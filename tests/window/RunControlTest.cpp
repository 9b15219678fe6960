#include "RunControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "RecordingView.h"
#include "Setups.h"

namespace {

enum class Press { Run, Step, Stop, SetUp };

// Handles the scripted presses in the numbered pump (counting from 1, waits
// included), as the window's event pumping would. A wait with nothing left
// to handle would block for ever: it ends the scenario instead.
class ScriptedPump final : public EventPump {
 public:
  struct StillWaiting {};

  ScriptedPump(std::map<int, std::vector<Press>> script, RunContext*& run)
      : script_(std::move(script)), run_(run) {}

  void PumpEvents() override { Handle(); }
  void WaitForEvents() override {
    if (script_.empty()) {
      WaitingLoops = run_->Flags.Depth;
      throw StillWaiting{};
    }
    Handle();
  }

  int DeepestLoop = 0;
  int WaitingLoops = 0;  // active when the scenario ran out, waiting

 private:
  void Handle() {
    ++pumps_;
    DeepestLoop = std::max(DeepestLoop, run_->Flags.Depth);
    const auto presses = script_.find(pumps_);
    if (presses == script_.end()) {
      return;
    }
    const std::vector<Press> handled = presses->second;
    script_.erase(presses);
    for (const Press press : handled) {
      Apply(press, *run_);
    }
  }

 public:
  static void Apply(Press press, RunContext& run) {
    switch (press) {
      case Press::Run:
        PressRun(run);
        break;
      case Press::Step:
        PressStep(run);
        break;
      case Press::Stop:
        PressStop(run.Flags);
        break;
      case Press::SetUp:
        AllGroupB(run.TheLand, run.View);
        break;
    }
  }

 private:
  std::map<int, std::vector<Press>> script_;
  RunContext*& run_;
  int pumps_ = 0;
};

struct Scenario {
  const char* Name;
  std::vector<Press> PressedWhenIdle;
  std::map<int, std::vector<Press>> HandledInPump;
  std::vector<int> GenerationBox;  // every text the box is given, in order
  int WaitingLoops;                // still active at the end
  int DeepestLoop;
  int MaxDepth = MaxRunDepth;
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.Name; }

class RunControl : public testing::TestWithParam<Scenario> {};

TEST_P(RunControl, ShowsTheGenerationsOfItsNestedLoops) {
  const Scenario& scenario = GetParam();
  Land land;
  RandomSource random;
  RecordingView view;
  AllGroupB(land, view);
  view.Reports.clear();
  RunFlags flags;
  RunContext* current = nullptr;
  ScriptedPump pump(scenario.HandledInPump, current);
  RunContext run{land, random, view, flags, pump, scenario.MaxDepth};
  current = &run;

  try {
    for (const Press press : scenario.PressedWhenIdle) {
      ScriptedPump::Apply(press, run);
    }
  } catch (const ScriptedPump::StillWaiting&) {
  }

  std::vector<int> box;
  for (const Report& report : view.Reports) {
    if (report.What == Report::Kind::Iterations) {
      box.push_back(report.First);
    }
  }
  EXPECT_EQ(box, scenario.GenerationBox);
  EXPECT_EQ(pump.WaitingLoops, scenario.WaitingLoops);
  EXPECT_EQ(pump.DeepestLoop, scenario.DeepestLoop);
}

using P = Press;

INSTANTIATE_TEST_SUITE_P(
    Presses, RunControl,
    testing::Values(
        Scenario{"RunThenStop", {P::Run}, {{3, {P::Stop}}}, {1, 2, 3}, 0, 1},
        Scenario{
            "StepWhenIdleWaitsAfterOneGeneration", {P::Step}, {}, {1}, 1, 1},
        Scenario{"StopInTheStepsOwnPumpEndsAtOnce",
                 {P::Step},
                 {{1, {P::Stop}}},
                 {1},
                 0,
                 1},
        Scenario{
            "ThreeStepsThenRunThenStopAddOnePerWaitingLoop",
            {P::Step},
            {{2, {P::Step}}, {4, {P::Step}}, {6, {P::Run}}, {8, {P::Stop}}},
            {1, 2, 3, 4, 5, 6, 7, 8},
            0,
            4},
        Scenario{"StepStepRunThenStopInTheFifthGeneration",
                 {P::Step},
                 {{2, {P::Step}}, {4, {P::Run}}, {7, {P::Stop}}},
                 {1, 2, 3, 4, 5, 6, 7},
                 0,
                 3},
        Scenario{"RunWhileRunningCountsTheOuterGenerationLast",
                 {P::Run},
                 {{2, {P::Run}}, {4, {P::Stop}}},
                 {1, 2, 3, 4},
                 0,
                 2},
        Scenario{"SecondStepInTheFirstStepsGenerationShowsOne",
                 {P::Step},
                 {{1, {P::Step}}},
                 {1},
                 2,
                 2},
        Scenario{"SetUpWhileRunningResetsTheCount",
                 {P::Run},
                 {{2, {P::SetUp}}, {3, {P::Stop}}},
                 {1, 0, 1, 2},
                 0,
                 1},
        Scenario{"SetUpWhileWaitingShowsZeroAndWaits",
                 {P::Step},
                 {{2, {P::SetUp}}},
                 {1, 0},
                 1,
                 1},
        Scenario{"StopWhileWaitingIsUndoneByTheNextRun",
                 {P::Step},
                 {{2, {P::Stop}}, {3, {P::Run}}, {5, {P::Stop}}},
                 {1, 2, 3, 4},
                 0,
                 2},
        Scenario{"StopWhileIdleIsClearedByRun",
                 {P::Stop, P::Run},
                 {{2, {P::Stop}}},
                 {1, 2},
                 0,
                 1},
        Scenario{"PressesBeyondTheCapCarryOnInTheInnermostLoop",
                 {P::Step},
                 {{2, {P::Step}},
                  {4, {P::Step}},
                  {6, {P::Step}},
                  {8, {P::Run}},
                  {10, {P::Stop}}},
                 {1, 2, 3, 4, 5, 6, 7, 8},
                 0,
                 3,
                 3}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RunControl, AnyNumberOfStepsStaysWithinTheCap) {
  Land land;
  RandomSource random;
  NullView view;
  RunFlags flags;
  RunContext* current = nullptr;
  std::map<int, std::vector<Press>> script;
  for (int pump = 2; pump <= 2 * 3000; pump += 2) {
    script[pump] = {Press::Step};
  }
  script[2 * 3000 + 1] = {Press::Run};
  script[2 * 3000 + 3] = {Press::Stop};
  ScriptedPump pump(script, current);
  RunContext run{land, random, view, flags, pump};
  current = &run;
  PressStep(run);
  EXPECT_EQ(pump.DeepestLoop, MaxRunDepth);
  EXPECT_EQ(flags.Depth, 0);
}

}  // namespace
