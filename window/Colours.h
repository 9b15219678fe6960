#pragma once

#include <QRgb>
#include <cstdint>

#include "LandLook.h"

// The window's colours, as opaque RGB, from how a land looks (LandLook.h):
// navy the background; grey an empty cell, as set up or left by the rule;
// red group A and yellow group B, which the indicator also takes as A leads
// or does not; green a cell that a click emptied.
constexpr QRgb Opaque(std::uint32_t rgb) { return 0xFF000000U | rgb; }

inline constexpr QRgb NavyColour = Opaque(BackgroundColour);
inline constexpr QRgb GreyColour = Opaque(CellColour(CellState::Empty));
inline constexpr QRgb RedColour = Opaque(CellColour(CellState::GroupA));
inline constexpr QRgb YellowColour = Opaque(CellColour(CellState::GroupB));
inline constexpr QRgb GreenColour = Opaque(ClickedEmptyColour);
