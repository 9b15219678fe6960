#pragma once

#include <cstdint>

#include "Land.h"
#include "LandView.h"
#include "RandomSource.h"

// The four starting layouts, for a land of any shape. Each sets the cells and
// Iterations to 0; given a view, it then reports every cell to it in scan
// order, followed by ShowPopulations and ShowIterations(0). Without one it
// reports nothing, for runs that nobody watches. May be called at any time,
// also from inside a run.

// Empties both layers; counters 0.
void EmptyLand(Land& land);
void EmptyLand(Land& land, LandView& view);
// Every cell GroupA; PopulationA = Cells(), PopulationB = 0. Next untouched.
void AllGroupA(Land& land);
void AllGroupA(Land& land, LandView& view);
// Every cell GroupB; PopulationA = 0, PopulationB = Cells(). Next untouched.
void AllGroupB(Land& land);
void AllGroupB(Land& land, LandView& view);
// Seeds `random` with `calendarSeconds` (see CalendarSeconds), then draws
// RandomBelow(3) once per cell in scan order: 0 Empty, 1 GroupA, 2 GroupB.
// Next untouched.
void RandomPeople(Land& land, RandomSource& random,
                  std::uint32_t calendarSeconds);
void RandomPeople(Land& land, RandomSource& random, LandView& view,
                  std::uint32_t calendarSeconds);
