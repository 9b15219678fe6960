/*
 * Builds a land whose layers are all sized for a checked shape, and makes the small edits that
 * come by hand: stepping one cell through its states and setting the birth threshold. Both edits
 * act on the land in place, and neither touches Next or Changed.
 */
#include "Land.h"

#include <stdexcept>
#include <string>

namespace {

LandShape Checked(LandShape shape) {
  if (!WithinLandBounds(shape)) {
    throw std::invalid_argument(
        "a land of " + std::to_string(shape.Width) + " x " +
        std::to_string(shape.Height) + " cells: each side must be in " +
        std::to_string(LeastLandSide) + ".." + std::to_string(MostLandSide));
  }
  return shape;
}

}  // namespace

// Current is declared first, so the shape is checked before any layer is allocated and before the
// product of its sides could overflow. Next takes its size from Current and relies on the same
// order.
Land::Land(LandShape shape)
    : Current(static_cast<std::size_t>(CellsOf(Checked(shape)))),
      Next(Current.size()),
      Changed(static_cast<std::size_t>(ChangeWordsOf(shape))),
      Planes(shape.Width, shape.Height),
      shape_(shape) {}

CellState CycleCell(Land& land, int x, int y) {
  std::uint8_t& cell = land.Current[CellIndex(land, x, y)];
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
