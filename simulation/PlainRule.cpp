/*
 * Computes a generation one cell at a time, from the current layer into the next, with the change
 * bits and a tally beside it. The current layer is only read, so later cells still see the old
 * state of earlier ones. The loop order, x outer and y inner, settles which draw each birth gets.
 */
#include "PlainRule.h"

#include <algorithm>
#include <cstdint>

namespace {

// The next state of a cell, its birth drawn for.
CellState NextState(const Land& land, CellState state, NeighbourCounts around,
                    RandomSource& random, GenerationResult& tally) {
  switch (state) {
    case CellState::Empty: {
      // A tie, 0 to 0 included, returns before the draw and takes nothing from the random source.
      if (around.GroupA == around.GroupB) {
        return CellState::Empty;
      }
      tally.Draws += 1;
      // With a threshold of 3 the draws 0, 1 and 2 give a birth; with 0 none does, yet the draw is
      // still made and counted.
      if (RandomBelow(random, BirthChances) >= land.BirthThreshold) {
        return CellState::Empty;
      }
      return around.GroupA > around.GroupB ? CellState::GroupA
                                           : CellState::GroupB;
    }
    case CellState::GroupA:
      return around.GroupB >= land.Rule.ASurvivesWith ? CellState::GroupA
                                                      : CellState::Empty;
    case CellState::GroupB:
      return around.GroupA >= land.Rule.BDiesWith ? CellState::Empty
                                                  : CellState::GroupB;
  }
  return state;
}

}  // namespace

GenerationResult PlainGeneration(Land& land, RandomSource& random) {
  GenerationResult tally;
  // Bits are only ORed in below, so those of the last generation must go first.
  std::ranges::fill(land.Changed, 0);
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      const int i = CellIndex(land, x, y);
      const auto was = static_cast<CellState>(land.Current[i]);
      const CellState now =
          NextState(land, was, CountNeighbours(land, x, y), random, tally);
      land.Next[i] = static_cast<std::uint8_t>(now);
      if (now == was) {
        continue;
      }
      land.Changed[i / 64] |= std::uint64_t{1} << (i % 64);
      // No cell passes straight from one group to the other, so a change adds to exactly one of
      // the four counts.
      tally.BornA += static_cast<int>(now == CellState::GroupA);
      tally.BornB += static_cast<int>(now == CellState::GroupB);
      tally.DiedA += static_cast<int>(was == CellState::GroupA);
      tally.DiedB += static_cast<int>(was == CellState::GroupB);
    }
  }
  return tally;
}
