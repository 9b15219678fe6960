#pragma once

#include <string>
#include <vector>

#include "Land.h"
#include "RandomSource.h"

// Small layouts written as text: one string per row (y), one character per
// column (x): '.' Empty, 'A' GroupA, 'B' GroupB. A grid is placed at an origin
// and wraps around the land's edges, on a land of any shape.
using Grid = std::vector<std::string>;

// Sets the grid's cells by hand edits, so that the counters follow.
void PlaceGrid(Land& land, int originX, int originY, const Grid& rows);

// The current layer's cells under a width x height grid at the origin.
Grid ReadGrid(const Land& land, int originX, int originY, int width,
              int height);

int CountCells(const Land::Layer& layer, CellState state);

// How many NextRandom calls lead from `before` to `after`; -1 beyond `limit`.
int DrawsBetween(RandomSource before, const RandomSource& after,
                 int limit = 20000);

// The next layer in scan order, as CurrentCells gives the current one, and
// set from such cells.
Land::Layer NextCells(const Land& land);
void SetNextCells(Land& land, const Land::Layer& cells);
// A layer of the land's size, every cell `state`.
Land::Layer Filled(const Land& land, CellState state);
