#pragma once

#include <vector>

#include "SweepPlan.h"
#include "SweepRow.h"

// Many runs: every design point (a slider position and, with the mix
// set-up, a mix) with every seed, each for a number of generations from the
// same start (a set-up with clicks, or a saved land). The seeds are
// calendar seconds for "Random People", the mix's seeds for the mix, and
// replicates of any other start; without seeds a point makes one run.

// Hands the plan's runs to `each` on the calling thread, in the sweep's
// order whatever the number of jobs: each run's steps, then its row, as soon
// as they and all runs before it are done. The workers run a bounded number
// of runs ahead of the one handed out, each with a bounded number of steps
// waiting, so memory grows neither with the sweep nor with its runs. What
// `each` throws stops the sweep and is thrown on; PlanError (NoThread) when
// no worker thread can be started at all.
void RunSweep(const SweepPlan& plan, const SweepHandler& each);

// All rows at once, their steps in them, for small sweeps.
std::vector<SweepRow> RunSweep(const SweepPlan& plan);
