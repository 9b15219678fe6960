#pragma once

#include "GenerationRule.h"

// The generation rule cell by cell, for GenerationRule.cpp alone: for lands
// of any shape, which the vector passes, compiled for the window's land, do
// not serve. Its results and draws are those ComputeNextGeneration states,
// each draw made as its cell is decided; it leaves the population counters
// to the caller, as the passes do.
GenerationResult PlainGeneration(Land& land, RandomSource& random);
