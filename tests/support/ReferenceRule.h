#pragma once

#include "Land.h"
#include "LandView.h"
#include "RandomSource.h"

// A second, deliberately plain implementation of the generation rule, cell by
// cell with wrap-around by conditionals, written straight from the rule's
// table, for a land of any shape and its rule's thresholds. Tests hold the
// real rule to it; the benchmarks compare against it.
void ReferenceComputeNextGeneration(Land& land, RandomSource& random);
void ReferenceCommitGeneration(Land& land, LandView& view);
