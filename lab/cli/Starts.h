#pragma once

#include <CLI/CLI.hpp>
#include <QJsonObject>
#include <string>
#include <vector>

#include "RunPlan.h"

// The start that run and sweep both take, as the command line gives it: a
// saved land (--land) or a set-up (--setup, DefaultSetup when not given),
// then the clicks (--click X,Y).
// With the mix set-up, --a and --b give the mix: one each for a run, lists
// or ranges (further axes of the design) for a sweep.
struct StartOptions {
  StartOptions(const char* defaultSetup, bool mixLists)
      : DefaultSetup(defaultSetup), MixLists(mixLists) {}

  const char* DefaultSetup;
  bool MixLists;
  std::string Land;
  std::string Setup;
  std::vector<std::string> Clicks;
  std::string APercents;
  std::string BPercents;
};

// Declares the start's options on `command`; `landGives` says what a saved
// land brings besides its cells ("its generation and random source").
void AddStartOptions(CLI::App& command, StartOptions& start,
                     const std::string& landGives);

// The plan's start: set-up (or saved land and its file) and clicks. Throws
// InputError for bad input, and for a saved land given together with a
// set-up.
RunPlan ParseStart(const StartOptions& start);

// The mixes --a and --b give, with the mix set-up (empty with any other).
// Throws InputError for a mix without the mix set-up, or the mix set-up
// without both, and for a pair of percentages over 100 in all.
struct Mixes {
  std::vector<int> A;
  std::vector<int> B;
};
Mixes ParseMixes(const StartOptions& start, const RunPlan& plan);

// What a start is, for sidecars: the saved land's path (empty for none) and
// facts, or the set-up's name; and the clicks.
QJsonObject StartFacts(const RunPlan& plan);

// What a plan's seed seeds, for sidecars: "the random set-up" or "the
// random source after the start".
QString SeedUse(const RunPlan& plan);
