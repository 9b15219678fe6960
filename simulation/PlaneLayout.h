#pragma once

#include <cstdint>
#include <vector>

#include "CellState.h"

// A land of Width x Height cells (3..4096 each) as bit planes, one per group:
// a cell's bit is set in plane A when it holds group A, in plane B when it
// holds group B, in neither when it is empty.
//
// A column's Height cells are packed in Words 64-bit words, cell y in bit
// y % 64 of word y / 64; the last word holds LastBits cells and its higher
// bits are always clear. The planes are stored a row of words at a time: word
// `word` of every column side by side, so that a vector holds the same word
// of neighbouring columns and the columns on either side of a cell are the
// words on either side of its own. Each row of words begins with a copy of
// the last column and follows the last column with a copy of the first (the
// seams in x, see FillSeams), then spare words up to Stride, which the
// vectors that run past the last column read and write. The seams in y are
// the rule's: it wraps the first and last word of each column itself.
struct PlaneLayout {
  PlaneLayout(int width, int height);

  int Width;
  int Height;
  int Words;     // per column
  int LastBits;  // cells in a column's last word, 1..64
  int Stride;    // words from one row of words to the next

  // Where word `word` of column x lies; x = -1 and x = Width are the seams.
  int Index(int x, int word) const { return word * Stride + x + 1; }
  // Words of one plane.
  int Size() const { return Words * Stride; }
  // The bits of a column's word that hold cells.
  std::uint64_t Cells(int word) const {
    return word < Words - 1 || LastBits == 64
               ? ~std::uint64_t{0}
               : (std::uint64_t{1} << LastBits) - 1;
  }
};

// The most lanes a vector of the rule holds: it may run this many words
// past a row's last column, less one.
inline constexpr int PlaneLanes = 8;

using Plane = std::vector<std::uint64_t>;

// The land's cells as planes (current and next), and what the rule leaves
// for the commit, all in the layout above. Made once for a size; the rule
// allocates nothing.
struct LandPlanes {
  LandPlanes(int width, int height);

  PlaneLayout Layout;
  Plane CurrentA;
  Plane CurrentB;
  Plane NextA;  // the rule's output
  Plane NextB;
  // Set by the rule: the cells whose next state differs from the current,
  // and how many they are.
  Plane Changed;
  int ChangedCount = 0;
  // The rule's own: the births assumed before their draws (then the ones
  // that their draws cancel), and the draws' failure bits in draw order.
  Plane Births;
  std::vector<std::uint64_t> Failures;
};

// Copies the first column into the seam after the last, and the last into
// the seam before the first, on both planes.
void FillSeams(const PlaneLayout& layout, Plane& a, Plane& b);

// A pair of planes from cells in scan order (cell (x, y) at x * Height + y,
// one CellState value a byte), seams included.
void LoadPlanes(const PlaneLayout& layout, const std::uint8_t* cells, Plane& a,
                Plane& b);

// The cells of a pair of planes, in scan order as LoadPlanes takes them.
void StoreCells(const PlaneLayout& layout, const Plane& a, const Plane& b,
                std::uint8_t* cells);

// The state of the cell at `bit` of a word of each plane.
inline CellState CellOfBits(std::uint64_t a, std::uint64_t b, int bit) {
  return static_cast<CellState>(((a >> bit) & 1U) | (((b >> bit) & 1U) << 1));
}

// The state of cell (x, y) on a pair of planes.
inline CellState PlaneCell(const PlaneLayout& layout, const Plane& a,
                           const Plane& b, int x, int y) {
  const int at = layout.Index(x, y / 64);
  return CellOfBits(a[at], b[at], y % 64);
}

// Cell (x, y) of a pair of planes set to `state`, and its copy in a seam
// where it has one.
void SetPlaneCell(const PlaneLayout& layout, Plane& a, Plane& b, int x, int y,
                  CellState state);

// Calls visit(x, y) for each bit set in `bits` (in the layout), in scan
// order.
template <typename Visit>
void ForEachPlaneCell(const PlaneLayout& layout, const Plane& bits,
                      Visit visit) {
  for (int x = 0; x < layout.Width; ++x) {
    for (int word = 0; word < layout.Words; ++word) {
      for (std::uint64_t set = bits[layout.Index(x, word)]; set != 0;
           set &= set - 1) {
        visit(x, 64 * word + __builtin_ctzll(set));
      }
    }
  }
}

// Cells put one after another in scan order into a pair of planes: every
// cell of the layout once, then Finish, which fills the seams. For set-ups
// that draw their cells in scan order.
class ScanWriter {
 public:
  ScanWriter(const PlaneLayout& layout, Plane& a, Plane& b)
      : layout_(layout), a_(a), b_(b) {}

  void Put(CellState state) {
    wordA_ |= std::uint64_t{state == CellState::GroupA} << bit_;
    wordB_ |= std::uint64_t{state == CellState::GroupB} << bit_;
    ++bit_;
    ++y_;
    if (bit_ == 64 || y_ == layout_.Height) {
      a_[layout_.Index(x_, word_)] = wordA_;
      b_[layout_.Index(x_, word_)] = wordB_;
      wordA_ = 0;
      wordB_ = 0;
      bit_ = 0;
      ++word_;
      if (y_ == layout_.Height) {
        y_ = 0;
        word_ = 0;
        ++x_;
      }
    }
  }
  void Finish() { FillSeams(layout_, a_, b_); }

 private:
  const PlaneLayout& layout_;
  Plane& a_;
  Plane& b_;
  std::uint64_t wordA_ = 0;
  std::uint64_t wordB_ = 0;
  int bit_ = 0;
  int x_ = 0;
  int y_ = 0;
  int word_ = 0;
};
