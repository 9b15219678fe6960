/*
 * Puts small text layouts on a land and reads them back, and gives tests whole layers of cells to
 * compare or set. Placing goes through single cell edits on the current layer, while the next
 * layer is converted directly between its two planes and a list of cells. Random sources are
 * compared by stepping one until it meets the other.
 */
#include "LandGrid.h"

#include <algorithm>

namespace {

// The remainder of a negative index is negative, so the size is added before a second remainder:
// -1 on a side of 5 gives -1, then 4.
int Wrapped(int index, int size) { return ((index % size) + size) % size; }

}  // namespace

void PlaceGrid(Land& land, int originX, int originY, const Grid& rows) {
  for (int dy = 0; dy < static_cast<int>(rows.size()); ++dy) {
    for (int dx = 0; dx < static_cast<int>(rows[dy].size()); ++dx) {
      const int x = Wrapped(originX + dx, land.Width());
      const int y = Wrapped(originY + dy, land.Height());
      const char wanted = rows[dy][dx];
      // The limit ends the loop for a letter that no state has.
      for (int turn = 0;
           turn < 3 && CellLetter(CurrentCell(land, x, y)) != wanted; ++turn) {
        CycleCell(land, x, y);
      }
    }
  }
}

Grid ReadGrid(const Land& land, int originX, int originY, int width,
              int height) {
  Grid rows(height, std::string(width, '.'));
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      rows[dy][dx] =
          CellLetter(CurrentCell(land, Wrapped(originX + dx, land.Width()),
                                 Wrapped(originY + dy, land.Height())));
    }
  }
  return rows;
}

int CountCells(const Land::Layer& layer, CellState state) {
  return static_cast<int>(
      std::count(layer.begin(), layer.end(), static_cast<std::uint8_t>(state)));
}

int DrawsBetween(RandomSource before, const RandomSource& after, int limit) {
  for (int draws = 0; draws <= limit; ++draws) {
    if (before.State == after.State) {
      return draws;
    }
    NextRandom(before);
  }
  return -1;
}

Land::Layer NextCells(const Land& land) {
  // Sized first, as StoreCells writes through the bare pointer.
  Land::Layer cells(static_cast<std::size_t>(land.Cells()));
  StoreCells(land.Planes.Layout, land.Planes.NextA, land.Planes.NextB,
             cells.data());
  return cells;
}

void SetNextCells(Land& land, const Land::Layer& cells) {
  LoadPlanes(land.Planes.Layout, cells.data(), land.Planes.NextA,
             land.Planes.NextB);
}

Land::Layer Filled(const Land& land, CellState state) {
  return Land::Layer(static_cast<std::size_t>(land.Cells()),
                     static_cast<std::uint8_t>(state));
}
