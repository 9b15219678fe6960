#pragma once

#include <CLI/CLI.hpp>
#include <QJsonObject>
#include <string>
#include <vector>

#include "Facts.h"
#include "OptionText.h"
#include "RunPlan.h"

// The start that run and sweep both take, as the command line gives it: a
// saved land (--land) or a set-up (--setup, the text's DefaultSetup when not
// given), then the clicks (--click X,Y). With the mix set-up, --a and --b
// give the mix; --size the land's size, --a-survives-with and --b-dies-with
// the rule's thresholds: one each for a run, lists (and but for the sizes
// ranges: further axes of the design) for a sweep. OptionText.h reads
// them.

// Declares the start's options on `command`; `landGives` says what a saved
// land brings besides its cells ("its generation and random source").
void AddStartOptions(CLI::App& command, StartText& start,
                     const std::string& landGives);

// The `runs` of the sidecars of a plan's files, of its facts (PlanFacts.h)
// and, for a start from a saved land, the digest of its file as it was
// read.
QJsonObject SidecarRuns(const Fact& runs, const RunStart& start);
