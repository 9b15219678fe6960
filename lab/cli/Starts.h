#pragma once

#include <CLI/CLI.hpp>
#include <QJsonObject>
#include <string>
#include <vector>

#include "RunPlan.h"

// The start that run and sweep both take, as the command line gives it: a
// saved land (--land) or a set-up (--setup, DefaultSetup when not given),
// then the clicks (--click X,Y).
struct StartOptions {
  explicit StartOptions(const char* defaultSetup)
      : DefaultSetup(defaultSetup) {}

  const char* DefaultSetup;
  std::string Land;
  std::string Setup;
  std::vector<std::string> Clicks;
};

// Declares the start's options on `command`; `landGives` says what a saved
// land brings besides its cells ("its generation and random source").
void AddStartOptions(CLI::App& command, StartOptions& start,
                     const std::string& landGives);

// The plan's start: set-up (or saved land and its file) and clicks. Throws
// InputError for bad input, and for a saved land given together with a
// set-up.
RunPlan ParseStart(const StartOptions& start);

// What a start is, for sidecars: the saved land's path (empty for none) and
// facts, or the set-up's name; and the clicks.
QJsonObject StartFacts(const RunPlan& plan);

// What a plan's seed seeds, for sidecars: "the random set-up" or "the
// random source after the start".
QString SeedUse(const RunPlan& plan);
