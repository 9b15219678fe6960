#pragma once

#include <QJsonObject>
#include <string>
#include <vector>

#include "Replay.h"

// What both commands start their runs from, as the command line gives it: a
// saved land (--land) or a set-up (--setup, `defaultSetup` when not given),
// then the clicks (--click X,Y). Throws LabError for bad input, and for a
// saved land given together with a set-up.
RunPlan ParseStart(const std::string& land, const std::string& setup,
                   const std::vector<std::string>& clicks,
                   const char* defaultSetup);

// What a start is, for sidecars: the saved land's path (empty for none),
// the set-up's name and the clicks.
QJsonObject StartFacts(const std::string& land, const RunPlan& plan);

// The start in words, for charts' captions: "random set-up, seed 42",
// "set-up group-a, 3 clicks", "land saved.rle".
std::string StartCaption(const std::string& land, const RunPlan& plan,
                         bool withSeed);
