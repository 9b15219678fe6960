#pragma once

#include <cstdint>

#include "Land.h"
#include "RandomSource.h"

// A set-up of the lab's own, beside the window's four: a land of any shape
// drawn with a chosen mix of the groups, for designs over the initial
// composition.

// Seeds `random` with `seed`, then draws RandomBelow(100) once per cell in
// scan order: below aPercent GroupA, below aPercent + bPercent GroupB, else
// Empty (0 <= aPercent, bPercent and aPercent + bPercent <= 100). Sets the
// populations and Iterations to 0; Next untouched.
void MixedPeople(Land& land, RandomSource& random, std::uint32_t seed,
                 int aPercent, int bPercent);
