#pragma once

#include <cstdint>
#include <string>

// The calendar second, as a 32-bit value, at which "Random People" was
// pressed: the seed that the window used. `text` is the local date and time
// "YYYY-MM-DD HH:MM:SS", or that with the UTC offset in force then,
// "YYYY-MM-DD HH:MM:SS +HH:MM" (or -HH:MM). Throws InputError, saying why, for
// text of another form, a date or time that does not exist, a local time
// that a daylight-saving change makes ambiguous (naming both seeds) or skips,
// and a second outside the seeds' range (1970 to 2106).
std::uint32_t PressedSeed(const std::string& text);
