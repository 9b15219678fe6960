#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "CellState.h"
#include "LandShape.h"

// How a land looks, the same wherever it is drawn: in the window, in the
// lab's pictures and in the Python module's. Each cell is a square of
// CellPixels in the colour of its state; colours are 0xRRGGBB.

inline constexpr int CellPixels = 10;

// The pixels of a cell's side in a picture of a land of `shape`: CellPixels,
// as in the window, while neither side is longer than LandSize; beyond, as
// many as keep the longer side within MostPictureSide pixels, and at least
// one (a land 200 wide has 5, one 1000 or more wide has 1).
inline constexpr int MostPictureSide = LandSize * CellPixels;
constexpr int PictureCellPixels(LandShape shape) {
  const int side = shape.Width > shape.Height ? shape.Width : shape.Height;
  if (side <= LandSize) {
    return CellPixels;
  }
  return MostPictureSide / side > 1 ? MostPictureSide / side : 1;
}

inline constexpr std::array<std::uint32_t, 3> CellColours = {
    0x808080,  // CellState::Empty: grey
    0xFF0000,  // CellState::GroupA: red
    0xFFFF00,  // CellState::GroupB: yellow
};

constexpr std::uint32_t CellColour(CellState state) {
  return CellColours.at(static_cast<std::size_t>(state));
}

// The window paints a cell that a click has emptied green, not grey, until
// the land is next drawn whole.
inline constexpr std::uint32_t ClickedEmptyColour = 0x008000;

// Navy: the window's background around the land, and the outline that the
// lab's picture of the whole land draws around the part the window shows.
inline constexpr std::uint32_t BackgroundColour = 0x000080;

// The part of the land that the window shows, in pixels from the land's top
// left corner. Its right and bottom ends cut cells: it shows the first 47
// columns and 41 rows of cells, the last of each in part.
inline constexpr int ShownWidth = 465;
inline constexpr int ShownHeight = 401;
