/*
 * Drives the run loop with scripted button presses and checks the counts it shows and how deep its
 * loops nest. RunSimulation calls ScriptedPump after each generation and for each wait, and a
 * press due in that pump may start another RunSimulation inside it. The pump and the RunContext
 * refer to each other, so the pump takes a reference to a pointer, which each test sets before the
 * first press. A script must end in a Stop or a wait, or the loop would run for ever.
 */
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

  void PumpEvents(PumpPass pass) override {
    if (pass == PumpPass::Full) {
      // Handle has not counted this pump yet, hence the 1. It is noted first, so that the pumps of
      // a nested loop come after it in the list.
      FullPasses.push_back(pumps_ + 1);
    }
    Handle();
  }
  void WaitForEvents() override {
    if (script_.empty()) {
      // Taken before the throw, since unwinding the loops brings Flags.Depth back down to 0.
      WaitingLoops = run_->Flags.Depth;
      throw StillWaiting{};
    }
    Handle();
  }

  int DeepestLoop = 0;
  int WaitingLoops = 0;         // active when the scenario ran out, waiting
  std::vector<int> FullPasses;  // the pumps that were asked for a full pass

 private:
  void Handle() {
    ++pumps_;
    // Each loop pumps after its first generation, so even one that ends at once is seen here at
    // its full depth.
    DeepestLoop = std::max(DeepestLoop, run_->Flags.Depth);
    const auto presses = script_.find(pumps_);
    if (presses == script_.end()) {
      return;
    }
    // Copied and erased before any press is applied, because a press may start a loop that comes
    // back into Handle. In SecondStepInTheFirstStepsGenerationShowsOne the second loop's wait must
    // find the script empty; were entry 1 still there, it would wait again without end.
    const std::vector<Press> handled = presses->second;
    script_.erase(presses);
    for (const Press press : handled) {
      Apply(press, *run_);
    }
  }

 public:
  // Used from idle by the test body and inside a loop by the pump. Run and Step return only when
  // the loop they start has ended.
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
  // The pumps asked for a full pass: each loop's first, and a loop's first
  // after one nested in it returned.
  std::vector<int> FullPasses;
  int MaxDepth = MaxRunDepth;
};

// googletest finds this by its name and prints the scenario's name with a failure instead of the
// struct's raw bytes.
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
  EXPECT_EQ(pump.FullPasses, scenario.FullPasses);
}

using P = Press;

// The numbers follow from a loop counting its generation only after its pump. In
// RunWhileRunningCountsTheOuterGenerationLast, Run in pump 2 starts a second loop, whose pumps 3
// and 4 show 2 and 3. Stop in pump 4 ends it, and only then does the outer loop count its own
// generation as 4 and end too, as StopRequested is still set. Pump 3 is full as the new loop's
// first; pump 4 is not.
INSTANTIATE_TEST_SUITE_P(
    Presses, RunControl,
    testing::Values(
        Scenario{.Name = "RunThenStop",
                 .PressedWhenIdle = {P::Run},
                 .HandledInPump = {{3, {P::Stop}}},
                 .GenerationBox = {1, 2, 3},
                 .WaitingLoops = 0,
                 .DeepestLoop = 1,
                 .FullPasses = {1}},
        Scenario{.Name = "StepWhenIdleWaitsAfterOneGeneration",
                 .PressedWhenIdle = {P::Step},
                 .HandledInPump = {},
                 .GenerationBox = {1},
                 .WaitingLoops = 1,
                 .DeepestLoop = 1,
                 .FullPasses = {1}},
        Scenario{.Name = "StopInTheStepsOwnPumpEndsAtOnce",
                 .PressedWhenIdle = {P::Step},
                 .HandledInPump = {{1, {P::Stop}}},
                 .GenerationBox = {1},
                 .WaitingLoops = 0,
                 .DeepestLoop = 1,
                 .FullPasses = {1}},
        Scenario{.Name = "ThreeStepsThenRunThenStopAddOnePerWaitingLoop",
                 .PressedWhenIdle = {P::Step},
                 .HandledInPump = {{2, {P::Step}},
                                   {4, {P::Step}},
                                   {6, {P::Run}},
                                   {8, {P::Stop}}},
                 .GenerationBox = {1, 2, 3, 4, 5, 6, 7, 8},
                 .WaitingLoops = 0,
                 .DeepestLoop = 4,
                 .FullPasses = {1, 3, 5, 7, 9, 10, 11}},
        Scenario{
            .Name = "StepStepRunThenStopInTheFifthGeneration",
            .PressedWhenIdle = {P::Step},
            .HandledInPump = {{2, {P::Step}}, {4, {P::Run}}, {7, {P::Stop}}},
            .GenerationBox = {1, 2, 3, 4, 5, 6, 7},
            .WaitingLoops = 0,
            .DeepestLoop = 3,
            .FullPasses = {1, 3, 5, 8, 9}},
        Scenario{.Name = "RunWhileRunningCountsTheOuterGenerationLast",
                 .PressedWhenIdle = {P::Run},
                 .HandledInPump = {{2, {P::Run}}, {4, {P::Stop}}},
                 .GenerationBox = {1, 2, 3, 4},
                 .WaitingLoops = 0,
                 .DeepestLoop = 2,
                 .FullPasses = {1, 3}},
        Scenario{.Name = "SecondStepInTheFirstStepsGenerationShowsOne",
                 .PressedWhenIdle = {P::Step},
                 .HandledInPump = {{1, {P::Step}}},
                 .GenerationBox = {1},
                 .WaitingLoops = 2,
                 .DeepestLoop = 2,
                 .FullPasses = {1, 2}},
        Scenario{.Name = "SetUpWhileRunningResetsTheCount",
                 .PressedWhenIdle = {P::Run},
                 .HandledInPump = {{2, {P::SetUp}}, {3, {P::Stop}}},
                 .GenerationBox = {1, 0, 1, 2},
                 .WaitingLoops = 0,
                 .DeepestLoop = 1,
                 .FullPasses = {1}},
        Scenario{.Name = "SetUpWhileWaitingShowsZeroAndWaits",
                 .PressedWhenIdle = {P::Step},
                 .HandledInPump = {{2, {P::SetUp}}},
                 .GenerationBox = {1, 0},
                 .WaitingLoops = 1,
                 .DeepestLoop = 1,
                 .FullPasses = {1}},
        Scenario{
            .Name = "StopWhileWaitingIsUndoneByTheNextRun",
            .PressedWhenIdle = {P::Step},
            .HandledInPump = {{2, {P::Stop}}, {3, {P::Run}}, {5, {P::Stop}}},
            .GenerationBox = {1, 2, 3, 4},
            .WaitingLoops = 0,
            .DeepestLoop = 2,
            .FullPasses = {1, 4, 6}},
        Scenario{.Name = "StopWhileIdleIsClearedByRun",
                 .PressedWhenIdle = {P::Stop, P::Run},
                 .HandledInPump = {{2, {P::Stop}}},
                 .GenerationBox = {1, 2},
                 .WaitingLoops = 0,
                 .DeepestLoop = 1,
                 .FullPasses = {1}},
        Scenario{.Name = "PressesBeyondTheCapCarryOnInTheInnermostLoop",
                 .PressedWhenIdle = {P::Step},
                 .HandledInPump = {{2, {P::Step}},
                                   {4, {P::Step}},
                                   {6, {P::Step}},
                                   {8, {P::Run}},
                                   {10, {P::Stop}}},
                 .GenerationBox = {1, 2, 3, 4, 5, 6, 7, 8},
                 .WaitingLoops = 0,
                 .DeepestLoop = 3,
                 .FullPasses = {1, 3, 5, 11, 12},
                 .MaxDepth = 3}),
    [](const auto& info) { return std::string(info.param.Name); });

// Step presses open loops up to the cap and after that only move the innermost one on by a
// generation. The first press and those in pumps 2 to 510 fill all 256 levels; the later ones add
// none.
TEST(RunControl, AnyNumberOfStepsStaysWithinTheCap) {
  Land land;
  RandomSource random;
  NullView view;
  RunFlags flags;
  RunContext* current = nullptr;
  std::map<int, std::vector<Press>> script;
  // Odd pumps belong to generations and even ones to the waits after them, so each Step lands in a
  // wait.
  for (int pump = 2; pump <= 2 * 3000; pump += 2) {
    script[pump] = {Press::Step};
  }
  // Pump 6001 belongs to the last Step's generation. Run clears Paused there, so 6002 and 6003 are
  // generations' pumps too, and Stop in 6003 ends the innermost loop. The flag stays set, so each
  // of the 255 loops beneath computes one more generation and ends.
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
