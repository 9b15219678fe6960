/*
 * Computes a generation cell by cell, as a plain statement of the rule. The first pass reads the
 * current layer, writes the next one and already moves the population counts; the commit then
 * reports those counts and copies the changed cells over, so it has to follow the compute.
 */
#include "ReferenceRule.h"

namespace {

// An index one step off a side of `size` cells, wrapped back onto it.
int Wrap(int index, int size) {
  if (index < 0) {
    return size - 1;
  }
  if (index == size) {
    return 0;
  }
  return index;
}

void SetNext(Land& land, int x, int y, CellState state) {
  LandPlanes& planes = land.Planes;
  SetPlaneCell(planes.Layout, planes.NextA, planes.NextB, x, y, state);
}

}  // namespace

void ReferenceComputeNextGeneration(Land& land, RandomSource& random) {
  // The column-by-column order decides which cell gets which random number, so another order would
  // give other births from the same seed.
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      int nA = 0;
      int nB = 0;
      for (int c = x - 1; c <= x + 1; ++c) {
        for (int r = y - 1; r <= y + 1; ++r) {
          if (c == x && r == y) {
            continue;
          }
          const CellState neighbour =
              CurrentCell(land, Wrap(c, land.Width()), Wrap(r, land.Height()));
          if (neighbour == CellState::GroupA) {
            ++nA;
          }
          if (neighbour == CellState::GroupB) {
            ++nB;
          }
        }
      }
      const CellState state = CurrentCell(land, x, y);
      CellState next = state;
      if (state == CellState::Empty) {
        // A draw is made only for an empty cell with unequal neighbours; a tie uses none. With a
        // threshold of 3, draws of 0, 1 and 2 give a birth.
        if (nA > nB) {
          if (RandomBelow(random, 10) < land.BirthThreshold) {
            next = CellState::GroupA;
            ++land.PopulationA;
          }
        } else if (nB > nA) {
          if (RandomBelow(random, 10) < land.BirthThreshold) {
            next = CellState::GroupB;
            ++land.PopulationB;
          }
        }
      } else if (state == CellState::GroupA) {
        if (nB < land.Rule.ASurvivesWith) {
          next = CellState::Empty;
          --land.PopulationA;
        }
      } else if (nA >= land.Rule.BDiesWith) {
        next = CellState::Empty;
        --land.PopulationB;
      }
      SetNext(land, x, y, next);
    }
  }
}

void ReferenceCommitGeneration(Land& land, LandView& view) {
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      // Unchanged cells are not reported.
      if (NextCell(land, x, y) != CurrentCell(land, x, y)) {
        SetCurrentCell(land, x, y, NextCell(land, x, y));
        view.ShowCell(x, y, CurrentCell(land, x, y));
      }
    }
  }
}
