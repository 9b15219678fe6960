#pragma once

#include <array>
#include <cstdint>

#include "CellState.h"

// How the pictures of a whole land show it: each cell a square of
// PictureCellPixels, in the window's colour of its state (0xRRGGBB):
// empty grey, group A red, group B yellow.
inline constexpr int PictureCellPixels = 10;
inline constexpr std::array<std::uint32_t, 3> CellColours = {
    0x808080,  // CellState::Empty
    0xFF0000,  // CellState::GroupA
    0xFFFF00,  // CellState::GroupB
};

inline std::uint32_t CellColour(CellState state) {
  return CellColours.at(static_cast<std::size_t>(state));
}
