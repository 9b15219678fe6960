#pragma once

#include "Land.h"
#include "LandView.h"
#include "RandomSource.h"

// One generation is ComputeNextGeneration followed by CommitGeneration, with
// nothing in between. Neither allocates.

struct NeighbourCounts {
  int GroupA = 0;
  int GroupB = 0;
};

// People of each group among the eight cells around (x, y) on the current
// layer, wrapping at the edges. Requires 0 <= x, y < LandSize.
NeighbourCounts CountNeighbours(const Land& land, int x, int y);

// Writes every cell of the next layer from the current one and moves the
// population counters by the births and deaths:
//   Empty:  strict majority of A (B) among the neighbours -> one draw of
//           RandomBelow(10), in scan order; below BirthThreshold gives A (B),
//           else stays Empty. A tie stays Empty and draws nothing.
//   GroupA: survives with 3 or more B neighbours, else dies.
//   GroupB: dies with 3 or more A neighbours, else survives.
// The current layer is only read.
void ComputeNextGeneration(Land& land, RandomSource& random);

// Reports ShowPopulations, then copies every cell whose next state differs
// into the current layer, in scan order, reporting each with ShowCell as it
// is copied. Unchanged cells are neither written nor reported.
void CommitGeneration(Land& land, LandView& view);
