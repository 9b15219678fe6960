/*
 * Gives the system clock's seconds, keeping only the low 32 bits.
 */
#include "Clock.h"

#include <ctime>

std::uint32_t CalendarSeconds() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}
