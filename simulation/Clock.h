#pragma once

#include <cstdint>

// The calendar time in whole seconds, truncated to 32 bits: the seed of the
// random set-up.
std::uint32_t CalendarSeconds();
