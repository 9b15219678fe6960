#pragma once

#include <array>

// The two groups, A then B, by the names the tables give them; tables
// number them 0 and 1 in this order.
inline constexpr std::array<const char*, 2> GroupNames = {"a", "b"};
