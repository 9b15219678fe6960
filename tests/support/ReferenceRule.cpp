#include "ReferenceRule.h"

namespace {

int Wrap(int index) {
  if (index < 0) {
    return LandSize - 1;
  }
  if (index == LandSize) {
    return 0;
  }
  return index;
}

void SetNext(Land& land, int x, int y, CellState state) {
  land.Next[CellIndex(x, y)] = static_cast<std::uint8_t>(state);
}

}  // namespace

void ReferenceComputeNextGeneration(Land& land, RandomSource& random) {
  for (int x = 0; x < LandSize; ++x) {
    for (int y = 0; y < LandSize; ++y) {
      int nA = 0;
      int nB = 0;
      for (int c = x - 1; c <= x + 1; ++c) {
        for (int r = y - 1; r <= y + 1; ++r) {
          if (c == x && r == y) {
            continue;
          }
          const CellState neighbour = CurrentCell(land, Wrap(c), Wrap(r));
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
        if (nB < 3) {
          next = CellState::Empty;
          --land.PopulationA;
        }
      } else if (nA > 2) {
        next = CellState::Empty;
        --land.PopulationB;
      }
      SetNext(land, x, y, next);
    }
  }
}

void ReferenceCommitGeneration(Land& land, LandView& view) {
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  for (int x = 0; x < LandSize; ++x) {
    for (int y = 0; y < LandSize; ++y) {
      if (NextCell(land, x, y) != CurrentCell(land, x, y)) {
        land.Current[CellIndex(x, y)] = land.Next[CellIndex(x, y)];
        view.ShowCell(x, y, CurrentCell(land, x, y));
      }
    }
  }
}
