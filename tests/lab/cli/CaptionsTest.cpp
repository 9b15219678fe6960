// A chart's caption names the runs it shows from their facts, whichever
// front end wrote them: a set-up, a saved land's file, or a land the Python
// module was given in memory.
#include <gtest/gtest.h>

#include <string>

#include "Captions.h"
#include "PlanFacts.h"
#include "Sidecar.h"

namespace {

RunPlan FromALand(const char* file) {
  RunPlan plan{.Slider = 2, .Generations = 30};
  plan.Start = RunState{};
  plan.Start->Generation = 20;
  plan.StartFile = file;
  return plan;
}

TEST(Captions, NameTheStartOfTheRuns) {
  SweepPlan sweep;
  sweep.Sliders = {0, 1};
  sweep.FirstSeed = 1;
  sweep.LastSeed = 4;
  sweep.Generations = 50;
  EXPECT_EQ(CaptionOf(JsonOf(SweepFacts(sweep)).toObject()),
            "set-up random, seeds 1..4, 50 generations, 8 runs");
  EXPECT_EQ(CaptionOf(JsonOf(RunFacts(FromALand("saved.rle"), {})).toObject()),
            "land saved.rle, slider 2, generations 20..50");
  EXPECT_EQ(CaptionOf(JsonOf(RunFacts(FromALand(""), {})).toObject()),
            "a land at generation 20, slider 2, generations 20..50");
}

// The land's size and the rule's thresholds where they are not the
// window's, a sweep's as its axes.
TEST(Captions, SayTheSizeAndTheRuleWhereTheyAreNotTheWindows) {
  SweepPlan sweep;
  sweep.Sliders = {3};
  sweep.FirstSeed = 1;
  sweep.LastSeed = 2;
  sweep.Generations = 50;
  sweep.Sizes = {{.Width = 25, .Height = 25}, {.Width = 50, .Height = 40}};
  sweep.BDiesWith = {3, 4};
  EXPECT_EQ(CaptionOf(JsonOf(SweepFacts(sweep)).toObject()),
            "set-up random, sizes 25 x 25, 50 x 40, B dies with 3,4, seeds "
            "1..2, 50 generations, 8 runs");
  RunPlan run{.Slider = 1, .Generations = 9};
  run.Shape = {.Width = 7, .Height = 5};
  run.Rule.ASurvivesWith = 0;
  EXPECT_EQ(CaptionOf(JsonOf(RunFacts(run, {})).toObject()),
            "set-up empty, 7 x 5, A survives with 0, slider 1, generations "
            "0..9");
}

}  // namespace
