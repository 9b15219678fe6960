#pragma once

#include <cstdint>
#include <vector>

#include "CellState.h"
#include "LandShape.h"
#include "PlaneLayout.h"
#include "RuleFamily.h"

// A birth draws RandomBelow(BirthChances) and succeeds below the birth
// threshold, 0..BirthChances: at BirthChances every birth succeeds. The
// randomness slider runs over the same range, the other way round.
inline constexpr std::int32_t BirthChances = 10;

// The whole state of the simulation. The program has one; tests make their
// own. Its shape is fixed when it is made, and its planes are sized then, so
// that no generation allocates. Cells are addressed (x, y): x the screen
// column in 0..Width()-1, y the screen row in 0..Height()-1, and the edges
// wrap. The cells are kept as bit planes (PlaneLayout.h), the layout the
// rule works on: the current layer, and the next one the rule writes. Read
// them with CurrentCell / NextCell, or whole in scan order (x outer, y
// inner) with CurrentCells; write them with SetCurrentCell or
// SetCurrentCells.
//
// Assign to the planes only planes of the land's own shape (a copy of
// another land's of the same shape); a whole land may be assigned any
// other, shape and all.
class Land {
 public:
  // Cells in scan order, cell (x, y) at x * Height() + y, one CellState
  // value a byte.
  using Layer = std::vector<std::uint8_t>;

  // Both layers Empty, counters 0; the window's shape unless given another.
  // Throws std::invalid_argument unless the shape is WithinLandBounds.
  Land() : Land(LandShape{}) {}
  explicit Land(LandShape shape);

  LandShape Shape() const { return shape_; }
  int Width() const { return shape_.Width; }
  int Height() const { return shape_.Height; }
  int Cells() const { return CellsOf(shape_); }

  // The layers (CurrentA/B, NextA/B) and what the rule leaves for the commit
  // (Changed, ChangedCount); the rest is the rule's workspace.
  LandPlanes Planes;
  std::int32_t PopulationA = 0;
  std::int32_t PopulationB = 0;
  std::int32_t Iterations = 0;       // raised by the run loop, reset by set-ups
  std::int32_t BirthThreshold = 10;  // 0..BirthChances
  RuleFamily Rule;

 private:
  LandShape shape_;
};

inline CellState CurrentCell(const Land& land, int x, int y) {
  const LandPlanes& planes = land.Planes;
  return PlaneCell(planes.Layout, planes.CurrentA, planes.CurrentB, x, y);
}

inline CellState NextCell(const Land& land, int x, int y) {
  const LandPlanes& planes = land.Planes;
  return PlaneCell(planes.Layout, planes.NextA, planes.NextB, x, y);
}

// The current layer in scan order.
Land::Layer CurrentCells(const Land& land);
// The same written to `cells`, Cells() bytes.
void StoreCurrentCells(const Land& land, std::uint8_t* cells);
// The current layer from `cells` in scan order, Cells() bytes of CellState
// values. The populations are the caller's to set.
void SetCurrentCells(Land& land, const std::uint8_t* cells);
// Cell (x, y) of the current layer; the populations are the caller's.
// Requires 0 <= x < Width(), 0 <= y < Height().
void SetCurrentCell(Land& land, int x, int y, CellState state);
// Whether two lands of one shape have the same current cells.
bool SameCells(const Land& one, const Land& other);

// Hand edit behind a click: Empty -> GroupA -> GroupB -> Empty. Moves the
// population counters with the cell so that they always equal the people on
// the land. Reports nothing and leaves the next layer alone; the caller paints
// the cell. Requires 0 <= x < Width(), 0 <= y < Height(). Returns the new
// state.
CellState CycleCell(Land& land, int x, int y);

// For the randomness slider: value in 0..BirthChances.
void SetBirthThreshold(Land& land, std::int32_t value);

// The birth threshold at a randomness slider position, 0..BirthChances.
constexpr std::int32_t BirthThresholdAt(int sliderPosition) {
  return BirthChances - sliderPosition;
}
