#pragma once

#include <QRgb>

// The window's colours, as opaque RGB.
inline constexpr QRgb NavyColour = 0xFF000080;    // window background
inline constexpr QRgb GreyColour = 0xFF808080;    // Empty, set-up or rule
inline constexpr QRgb RedColour = 0xFFFF0000;     // GroupA; A leads
inline constexpr QRgb YellowColour = 0xFFFFFF00;  // GroupB; A does not lead
inline constexpr QRgb GreenColour = 0xFF008000;   // Empty, made by a click
