/*
 * Sizes the bit planes and converts between them and one byte a cell. The rule reads a column's
 * neighbours straight from the words beside it, so whatever writes cells must also keep the seam
 * copies: LoadPlanes refills them all at the end, while SetPlaneCell updates just the copy of the
 * cell it changes.
 */
#include "PlaneLayout.h"

#include <cstring>

namespace {

// A row of words: the seams, the columns, and room for a vector that starts
// at the last column.
int StrideFor(int width) {
  // A vector at the last column also loads its right-hand neighbours, one word further on. With
  // width 100 that reaches word 108 of the row, so 109 words are needed, rounded up to 112.
  const int needed = 1 + width + PlaneLanes;
  return (needed + PlaneLanes - 1) / PlaneLanes * PlaneLanes;
}

}  // namespace

// Height 100 gives 2 words with 36 cells in the last; height 64 gives 1 word with all 64, never an
// empty extra word.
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
      row[-1] = row[layout.Width - 1];
      row[layout.Width] = row[0];
    }
  }
}

void LoadPlanes(const PlaneLayout& layout, const std::uint8_t* cells, Plane& a,
                Plane& b) {
  ScanWriter writer(layout, a, b);
  const int count = layout.Width * layout.Height;
  for (int i = 0; i < count; ++i) {
    writer.Put(static_cast<CellState>(cells[i]));
  }
  writer.Finish();
}

namespace {

// For each byte of bits, the eight bytes 0 or 1 that it spreads to.
struct ByteSpread {
  std::uint64_t Bytes[256];
};

constexpr ByteSpread SpreadBytes() {
  ByteSpread spread{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (int bit = 0; bit < 8; ++bit) {
      spread.Bytes[bits] |= std::uint64_t{(bits >> bit) & 1U} << (8 * bit);
    }
  }
  return spread;
}

constexpr ByteSpread SpreadTable = SpreadBytes();

}  // namespace

void StoreCells(const PlaneLayout& layout, const Plane& a, const Plane& b,
                std::uint8_t* cells) {
  for (int x = 0; x < layout.Width; ++x) {
    std::uint8_t* column = cells + x * layout.Height;
    for (int word = 0; word < layout.Words; ++word) {
      const std::uint64_t bitsA = a[layout.Index(x, word)];
      const std::uint64_t bitsB = b[layout.Index(x, word)];
      const int count = word < layout.Words - 1 ? 64 : layout.LastBits;
      // Eight cells a lookup, a column's last few one by one.
      int bit = 0;
      for (; bit + 8 <= count; bit += 8) {
        // A's bit gives 1 and B's, shifted, gives 2, the CellState values. Bit 0 spreads to the
        // lowest byte, which little-endian x86 stores first, so cells land in scan order.
        const std::uint64_t eight =
            SpreadTable.Bytes[(bitsA >> bit) & 0xFFU] |
            (SpreadTable.Bytes[(bitsB >> bit) & 0xFFU] << 1);
        std::memcpy(column + 64 * word + bit, &eight, sizeof eight);
      }
      // With 36 cells in the last word, four lookups cover 32 and this loop the other 4; a fifth
      // lookup would write into the next column's bytes.
      for (; bit < count; ++bit) {
        column[64 * word + bit] =
            static_cast<std::uint8_t>(CellOfBits(bitsA, bitsB, bit));
      }
    }
  }
}

void SetPlaneCell(const PlaneLayout& layout, Plane& a, Plane& b, int x, int y,
                  CellState state) {
  const std::uint64_t bit = std::uint64_t{1} << (y % 64);
  const auto set = [&](int column) {
    const int at = layout.Index(column, y / 64);
    // Each plane is set or cleared, so a cell changing group leaves its old plane and never holds
    // both.
    a[at] = state == CellState::GroupA ? a[at] | bit : a[at] & ~bit;
    b[at] = state == CellState::GroupB ? b[at] | bit : b[at] & ~bit;
  };
  set(x);
  if (x == 0) {
    set(layout.Width);
  }
  if (x == layout.Width - 1) {
    set(-1);
  }
}
