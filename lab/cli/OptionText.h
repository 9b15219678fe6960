#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Measures.h"
#include "PlanSpec.h"
#include "RunPlan.h"
#include "SweepPlan.h"

// Plans read from their text as the lab's options hold it: each option's
// text read into its field of the engine's RunSpec or SweepSpec (numbers by
// Numbers.h, within RunBounds.h's bounds, so that a number is refused with
// its text as given), and those values made a plan by the engine, whose
// PlanError the lab says by its options (PlanMessages.h). Text that is no
// value of its option is an InputError named by the option.

// A run's or a sweep's start: a saved land (Land, its path) or a set-up
// (Setup, the engine's DefaultSetup when empty), then the clicks ("X,Y"
// each). With the mix set-up, APercents and BPercents give the mix. The
// land's size ("W" for W x W, or "WxH") and the rule's thresholds (empty:
// the window's, or a saved land's own). Each is one value for a run, and
// where Lists an axis of the sweep's design: the mix and the thresholds
// lists or ranges, the sizes lists.
struct StartText {
  StartText(SetupKind defaultSetup, bool lists)
      : DefaultSetup(defaultSetup), Lists(lists) {}

  SetupKind DefaultSetup;  // for help: the engine's default
  bool Lists;
  std::string Land;
  std::string Setup;
  std::vector<std::string> Clicks;
  std::string APercents;
  std::string BPercents;
  std::string Size;
  std::string ASurvivesWith;
  std::string BDiesWith;
};

// --measures NAME[,NAME...]: the measures named; none for no text.
// InputError for a name that is not one.
MeasureSet ParseMeasures(const std::string& text);

// --generations: how many after a start at generation `first`.
std::int64_t ParseGenerations(const std::string& text, std::int64_t first);

// --size W,WxH,...: a sweep's sizes, as its --size reads them.
std::vector<SizeSpec> ParseSizeList(const std::string& text);

// --every N: a step of N generations.
std::int64_t ParseEvery(const std::string& text);

// One run: its start, the seed (--seed) or the time "Random People" was
// pressed (--pressed), the slider (empty for 0, or the saved land's) and
// the generations.
struct RunText {
  StartText Start{RunDefaultSetup, false};
  std::string Seed;
  std::string Pressed;
  std::string Slider;
  std::string Generations = "100";
};
RunSpec ReadRun(const RunText& text);
RunPlan ParseRun(const RunText& text);

// A sweep: its start and design (sliders, and the mix's percentages in
// Start), the seeds, the generations, the worker threads (empty: the
// processors this process may use), a step row every Every generations
// (required where Stepped, the step rows or their statistics being asked
// for, and refused otherwise; "log:K" the log rule's), or in its place the
// generations At, the mix's pairs Mix in place of Start's percentages
// (StepDesignText.h), this part of it ("K/N") and the measures.
struct SweepText {
  StartText Start{SweepDefaultSetup, true};
  std::string Sliders = "0..10";
  std::string Seeds;
  std::string Generations = "100";
  std::string Jobs;
  std::string Every;
  std::string At;
  std::string Mix;
  bool Stepped = false;
  std::string Shard;
  std::string Measures;
};
SweepSpec ReadSweep(const SweepText& text);
SweepPlan ParseSweep(const SweepText& text);
