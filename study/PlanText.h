#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Measures.h"
#include "RunPlan.h"
#include "Sweep.h"

// Plans read from their text as the lab's options hold it: the one reading
// of a run and a sweep, which the command line and the Python module both
// use, so that they take the same values and refuse the others with the
// same one-line InputError, named by the lab's option. Numbers are read by
// Numbers.h.

// A run's or a sweep's start: a saved land (Land, its path, or Given, a
// land handed over whole) or a set-up (Setup, DefaultSetup when empty),
// then the clicks ("X,Y" each). With the mix set-up, APercents and
// BPercents give the mix: one each for a run, lists or ranges (further
// axes of the design) where MixLists.
struct StartText {
  StartText(const char* defaultSetup, bool mixLists)
      : DefaultSetup(defaultSetup), MixLists(mixLists) {}

  const char* DefaultSetup;
  bool MixLists;
  std::string Land;
  std::optional<RunState> Given;
  std::string Setup;
  std::vector<std::string> Clicks;
  std::string APercents;
  std::string BPercents;
};

// The plan's start: set-up (or saved land and its file) and clicks. Throws
// InputError for bad input, and for a saved land given together with a
// set-up.
RunPlan ParseStart(const StartText& start);

// The mixes --a and --b give, with the mix set-up (empty with any other).
// Throws InputError for a mix without the mix set-up, or the mix set-up
// without both, and for a pair of percentages over 100 in all.
struct Mixes {
  std::vector<int> A;
  std::vector<int> B;
};
Mixes ParseMixes(const StartText& start, const RunPlan& plan);

// --measures NAME[,NAME...]: the measures named; none for no text.
// InputError for a name that is not one.
MeasureSet ParseMeasures(const std::string& text);

// The measures' names, for help and messages.
std::vector<std::string> MeasureNameList();

// One run: its start, the seed (--seed) or the time "Random People" was
// pressed (--pressed), the slider (empty for 0, or the saved land's) and
// the generations.
struct RunText {
  StartText Start{"empty", false};
  std::string Seed;
  std::string Pressed;
  std::string Slider;
  std::string Generations = "100";
};
RunPlan ParseRun(const RunText& text);

// A sweep: its start and design (sliders, and the mix's percentages in
// Start), the seeds, the generations, the worker threads (empty: the
// processors this process may use), a step row every Every generations
// (required where Stepped, the step rows or their statistics being asked
// for, and refused otherwise), this part of it ("K/N") and the measures.
struct SweepText {
  StartText Start{"random", true};
  std::string Sliders = "0..10";
  std::string Seeds;
  std::string Generations = "100";
  std::string Jobs;
  std::string Every;
  bool Stepped = false;
  std::string Shard;
  std::string Measures;
};
SweepPlan ParseSweep(const SweepText& text);
