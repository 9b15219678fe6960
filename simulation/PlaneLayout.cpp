/*
 * Works out the size of the bit planes and converts between them and layers of one byte a cell.
 * Loading packs each column into words and then fills the seams that the rule reads beside the
 * first and last columns; storing reads the cells back one by one and skips seams and spare words.
 */
#include "PlaneLayout.h"

namespace {

// A row of words: the seams, the columns, and room for a vector that starts
// at the last column.
int StrideFor(int width) {
  // For 100 columns, eight lanes loaded from the right-hand neighbour of the last column end at
  // word 108 of the row, counted from 0. That makes 109 words, rounded up to 112, a multiple of
  // the lanes.
  const int needed = 1 + width + PlaneLanes;
  return (needed + PlaneLanes - 1) / PlaneLanes * PlaneLanes;
}

}  // namespace

// LastBits reads Words, which is declared and so initialised before it. A height of 100 gives 2
// words and 36 last bits; 128 gives 2 and 64, not 3 and 0.
PlaneLayout::PlaneLayout(int width, int height)
    : Width(width),
      Height(height),
      Words((height + 63) / 64),
      LastBits(height - 64 * (Words - 1)),
      Stride(StrideFor(width)) {}

LandPlanes::LandPlanes(int width, int height)
    : Layout(width, height),
      CurrentA(Layout.Size()),
      CurrentB(Layout.Size()),
      NextA(Layout.Size()),
      NextB(Layout.Size()),
      Changed(Layout.Size()),
      Births(Layout.Size()),
      // One draw a cell at most, and the two words of zeros after them.
      Failures((width * height + 63) / 64 + 2) {}

void FillSeams(const PlaneLayout& layout, Plane& a, Plane& b) {
  for (int word = 0; word < layout.Words; ++word) {
    for (Plane* plane : {&a, &b}) {
      std::uint64_t* row = plane->data() + layout.Index(0, word);
      // Index(0, word) already skips the left seam, so row[-1] lies inside the plane.
      row[-1] = row[layout.Width - 1];
      row[layout.Width] = row[0];
    }
  }
}

void LoadCurrent(LandPlanes& planes, const std::uint8_t* cells) {
  const PlaneLayout& layout = planes.Layout;
  for (int x = 0; x < layout.Width; ++x) {
    const std::uint8_t* column = cells + x * layout.Height;
    for (int word = 0; word < layout.Words; ++word) {
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      const int first = 64 * word;
      const int count = word < layout.Words - 1 ? 64 : layout.LastBits;
      for (int bit = 0; bit < count; ++bit) {
        const std::uint8_t cell = column[first + bit];
        a |= std::uint64_t{cell == static_cast<std::uint8_t>(CellState::GroupA)}
             << bit;
        b |= std::uint64_t{cell == static_cast<std::uint8_t>(CellState::GroupB)}
             << bit;
      }
      // Each word is assigned whole, so the bits above LastBits come out clear.
      planes.CurrentA[layout.Index(x, word)] = a;
      planes.CurrentB[layout.Index(x, word)] = b;
    }
  }
  FillSeams(layout, planes.CurrentA, planes.CurrentB);
}

void StoreCells(const PlaneLayout& layout, const Plane& a, const Plane& b,
                std::uint8_t* cells) {
  for (int x = 0; x < layout.Width; ++x) {
    for (int y = 0; y < layout.Height; ++y) {
      cells[x * layout.Height + y] =
          static_cast<std::uint8_t>(PlaneCell(layout, a, b, x, y));
    }
  }
}
