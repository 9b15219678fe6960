#pragma once

#include <vector>

#include "Land.h"

// The clusters of `group` on `land` by a plain flood fill, cell by cell
// with wrap-around by arithmetic: people joined through their eight
// neighbours across the edges. Each cluster's people, in the order their
// first cells come column by column.
std::vector<int> PlainClusterSizes(const Land& land, CellState group);
