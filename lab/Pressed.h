#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The calendar second, as a 32-bit value, at which "Random People" was
// pressed at the local date and time "YYYY-MM-DD HH:MM:SS": the seed that
// the window used. Empty for text of another form or a date or time that
// does not exist.
std::optional<std::uint32_t> PressedSecond(const std::string& localTime);
