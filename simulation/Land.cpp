#include "Land.h"

CellState CycleCell(Land& land, int x, int y) {
  std::uint8_t& cell = land.Current[CellIndex(x, y)];
  switch (static_cast<CellState>(cell)) {
    case CellState::Empty:
      land.PopulationA += 1;
      cell = static_cast<std::uint8_t>(CellState::GroupA);
      break;
    case CellState::GroupA:
      land.PopulationA -= 1;
      land.PopulationB += 1;
      cell = static_cast<std::uint8_t>(CellState::GroupB);
      break;
    case CellState::GroupB:
      land.PopulationB -= 1;
      cell = static_cast<std::uint8_t>(CellState::Empty);
      break;
  }
  return static_cast<CellState>(cell);
}

void SetBirthThreshold(Land& land, std::int32_t value) {
  land.BirthThreshold = value;
}
