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
// own. Its shape is fixed when it is made, and every layer is sized then, so
// that no generation allocates. Cells are addressed (x, y): x the screen
// column in 0..Width()-1, y the screen row in 0..Height()-1, and the edges
// wrap. Both layers are laid out in scan order (x outer, y inner) at
// CellIndex(land, x, y), one byte per cell holding a CellState value; use
// CurrentCell / NextCell to read them as CellState. Changed holds one bit per
// cell in scan order: cell i is bit i % 64 of word i / 64.
//
// Assign to the layers only layers of the land's own size (a copy of one of
// them, or of another land's of the same shape); a whole land may be
// assigned any other, shape and all.
class Land {
 public:
  using Layer = std::vector<std::uint8_t>;

  // Both layers Empty, counters 0; the window's shape unless given another.
  // Throws std::invalid_argument unless the shape is WithinLandBounds.
  Land() : Land(LandShape{}) {}
  explicit Land(LandShape shape);

  LandShape Shape() const { return shape_; }
  int Width() const { return shape_.Width; }
  int Height() const { return shape_.Height; }
  int Cells() const { return CellsOf(shape_); }

  Layer Current;
  Layer Next;  // the rule's output; its content before a rule step is moot
  // Set by the rule for the commit: the cells whose next state differs.
  std::vector<std::uint64_t> Changed;
  std::int32_t PopulationA = 0;
  std::int32_t PopulationB = 0;
  std::int32_t Iterations = 0;       // raised by the run loop, reset by set-ups
  std::int32_t BirthThreshold = 10;  // 0..BirthChances
  RuleFamily Rule;
  // The generation rule's workspace, sized with the land; nothing else's.
  LandPlanes Planes;

 private:
  LandShape shape_;
};

// The words of one bit per cell that a land of `shape` has in Land::Changed.
constexpr int ChangeWordsOf(LandShape shape) {
  return (CellsOf(shape) + 63) / 64;
}

inline int CellIndex(const Land& land, int x, int y) {
  return x * land.Height() + y;
}

inline CellState CurrentCell(const Land& land, int x, int y) {
  return static_cast<CellState>(land.Current[CellIndex(land, x, y)]);
}

inline CellState NextCell(const Land& land, int x, int y) {
  return static_cast<CellState>(land.Next[CellIndex(land, x, y)]);
}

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
