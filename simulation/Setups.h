#pragma once

#include <cstdint>

#include "Land.h"
#include "LandView.h"
#include "RandomSource.h"

// The four starting layouts. Each visits the cells in scan order, reporting
// every cell to `view` as it is set, then sets Iterations to 0 and reports
// ShowPopulations followed by ShowIterations(0). May be called at any time,
// also from inside a run.

// Empties both layers; counters 0.
void EmptyLand(Land& land, LandView& view);
// Every cell GroupA; PopulationA = CellCount, PopulationB = 0. Next untouched.
void AllGroupA(Land& land, LandView& view);
// Every cell GroupB; PopulationA = 0, PopulationB = CellCount. Next untouched.
void AllGroupB(Land& land, LandView& view);
// Seeds `random` with `calendarSeconds` (see CalendarSeconds), then draws
// RandomBelow(3) once per cell: 0 Empty, 1 GroupA, 2 GroupB. Next untouched.
void RandomPeople(Land& land, RandomSource& random, LandView& view,
                  std::uint32_t calendarSeconds);
