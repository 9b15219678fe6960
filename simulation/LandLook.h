#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "CellState.h"

// How a land looks, the same wherever it is drawn: in the window, in the
// lab's pictures and in the Python module's. Each cell is a square of
// CellPixels in the colour of its state; colours are 0xRRGGBB.

inline constexpr int CellPixels = 10;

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
