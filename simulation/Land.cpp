/*
 * Makes a land of a checked shape and gives access to its current layer, as bytes in scan order or
 * cell by cell, by passing the current planes to the plane functions. The next planes are not
 * touched by these reads and edits. Of the edits, only the click's cycle keeps the populations in
 * step.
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

// The check sits in the first initialiser, so a shape out of bounds throws before the planes are
// sized from it.
Land::Land(LandShape shape)
    : Planes(Checked(shape).Width, shape.Height), shape_(shape) {}

Land::Layer CurrentCells(const Land& land) {
  Land::Layer cells(static_cast<std::size_t>(land.Cells()));
  StoreCurrentCells(land, cells.data());
  return cells;
}

void StoreCurrentCells(const Land& land, std::uint8_t* cells) {
  const LandPlanes& planes = land.Planes;
  StoreCells(planes.Layout, planes.CurrentA, planes.CurrentB, cells);
}

void SetCurrentCells(Land& land, const std::uint8_t* cells) {
  LandPlanes& planes = land.Planes;
  LoadPlanes(planes.Layout, cells, planes.CurrentA, planes.CurrentB);
}

void SetCurrentCell(Land& land, int x, int y, CellState state) {
  LandPlanes& planes = land.Planes;
  SetPlaneCell(planes.Layout, planes.CurrentA, planes.CurrentB, x, y, state);
}

// The planes hold nothing but their cells and the seams' copies of them
// (the words past the last column stay clear), so equal cells are equal
// planes.
bool SameCells(const Land& one, const Land& other) {
  return one.Planes.CurrentA == other.Planes.CurrentA &&
         one.Planes.CurrentB == other.Planes.CurrentB;
}

CellState CycleCell(Land& land, int x, int y) {
  // Group B leaves this value as it is, so a third click on an empty cell brings back both the
  // cell and the counters.
  CellState next = CellState::Empty;
  switch (CurrentCell(land, x, y)) {
    case CellState::Empty:
      land.PopulationA += 1;
      next = CellState::GroupA;
      break;
    case CellState::GroupA:
      land.PopulationA -= 1;
      land.PopulationB += 1;
      next = CellState::GroupB;
      break;
    case CellState::GroupB:
      land.PopulationB -= 1;
      break;
  }
  SetCurrentCell(land, x, y, next);
  return next;
}

void SetBirthThreshold(Land& land, std::int32_t value) {
  // Stored as given, without a bound; ComputeNextGeneration clamps its own copy to
  // 0..BirthChances.
  land.BirthThreshold = value;
}
