#pragma once

#include <cstdint>

// What one cell of the land holds. The values are fixed: the land's layers
// store them as bytes, and the generation rule relies on them.
enum class CellState : std::int32_t { Empty = 0, GroupA = 1, GroupB = 2 };

inline constexpr int LandSize = 100;
inline constexpr int CellCount = LandSize * LandSize;
