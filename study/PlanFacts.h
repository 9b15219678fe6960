#pragma once

#include "Facts.h"
#include "Measures.h"
#include "RunPlan.h"
#include "SweepPlan.h"

// What a plan's runs are, as the `runs` of the sidecars of its files say it
// (keys in SidecarKeys.h): everything that decides their rows, made here
// once for the lab and the Python module alike, so that both write the same
// facts for the same plan. A saved land's file (its path and digest) is the
// front end's to add: the engine has the land, not the file.

// The start: the saved land's facts, or the set-up's name; and the clicks.
// Its `land` is the plan's StartFile (empty for a set-up or a land given
// in memory).
Fact StartFacts(const RunStart& plan);

// What the plan's seed seeds: "the random set-up" or "the random source
// after the start".
const char* SeedUse(const RunStart& plan);

// A sweep's runs, so that two parts of one sweep say the same but for the
// shard.
Fact SweepFacts(const SweepPlan& plan);

// A run's, its rows measuring `measures`.
Fact RunFacts(const RunPlan& plan, MeasureSet measures);
