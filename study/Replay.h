#pragma once

#include <functional>

#include "Measures.h"
#include "RunPlan.h"
#include "Step.h"

// Starts the plan's run, then calls `each` with its state and the row of the
// starting generation (0 after a set-up, the saved one after a saved land;
// nothing changed, no draws), and so for every generation after it, in
// order. Every row carries the `measures` asked for.
void ReplayRun(
    const RunPlan& plan,
    const std::function<void(const RunState&, const GenerationRow&)>& each,
    MeasureSet measures = {});
