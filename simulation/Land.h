#pragma once

#include <array>
#include <cstdint>

#include "CellState.h"

// The whole state of the simulation. The program has one; tests make their
// own. Cells are addressed (x, y): x the screen column, y the screen row, both
// in 0..LandSize-1, and the edges wrap. Both layers are laid out in scan order
// (x outer, y inner) at CellIndex(x, y), one byte per cell holding a CellState
// value; use CurrentCell / NextCell to read them as CellState.
// A birth draws RandomBelow(BirthChances) and succeeds below the birth
// threshold, 0..BirthChances: at BirthChances every birth succeeds. The
// randomness slider runs over the same range, the other way round.
inline constexpr std::int32_t BirthChances = 10;

// Words of one bit per cell, in scan order: cell i is bit i % 64 of word
// i / 64.
inline constexpr int ChangeWords = (CellCount + 63) / 64;

struct Land {
  using Layer = std::array<std::uint8_t, CellCount>;

  Layer Current{};
  Layer Next{};  // the rule's output; its content before a rule step is moot
  // Set by the rule for the commit: the cells whose next state differs.
  std::array<std::uint64_t, ChangeWords> Changed{};
  std::int32_t PopulationA = 0;
  std::int32_t PopulationB = 0;
  std::int32_t Iterations = 0;       // raised by the run loop, reset by set-ups
  std::int32_t BirthThreshold = 10;  // 0..BirthChances
};

constexpr int CellIndex(int x, int y) { return x * LandSize + y; }

inline CellState CurrentCell(const Land& land, int x, int y) {
  return static_cast<CellState>(land.Current[CellIndex(x, y)]);
}

inline CellState NextCell(const Land& land, int x, int y) {
  return static_cast<CellState>(land.Next[CellIndex(x, y)]);
}

// Hand edit behind a click: Empty -> GroupA -> GroupB -> Empty. Moves the
// population counters with the cell so that they always equal the people on
// the land. Reports nothing and leaves the next layer alone; the caller paints
// the cell. Requires 0 <= x, y < LandSize. Returns the new state.
CellState CycleCell(Land& land, int x, int y);

// For the randomness slider: value in 0..BirthChances.
void SetBirthThreshold(Land& land, std::int32_t value);

// The birth threshold at a randomness slider position, 0..BirthChances.
constexpr std::int32_t BirthThresholdAt(int sliderPosition) {
  return BirthChances - sliderPosition;
}
