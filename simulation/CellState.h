#pragma once

#include <cstdint>
#include <optional>

// What one cell of the land holds. The values are fixed: the land's layers
// store them as bytes, and the generation rule relies on them.
enum class CellState : std::int32_t { Empty = 0, GroupA = 1, GroupB = 2 };

// A cell written as a letter, as text grids and land files write it: '.'
// empty, 'A' group A, 'B' group B.
constexpr char CellLetter(CellState state) {
  switch (state) {
    case CellState::Empty:
      return '.';
    case CellState::GroupA:
      return 'A';
    case CellState::GroupB:
      return 'B';
  }
  return '.';
}

// The cell a letter stands for, if any.
constexpr std::optional<CellState> CellOfLetter(char letter) {
  for (const CellState state :
       {CellState::Empty, CellState::GroupA, CellState::GroupB}) {
    if (CellLetter(state) == letter) {
      return state;
    }
  }
  return std::nullopt;
}
