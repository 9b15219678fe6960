/*
 * Checks PressedSecond both ways: the clock's second written out as local text must come back as
 * the same number, and text of another shape, or a date or hour no calendar has, must give an
 * empty optional.
 */
#include "Pressed.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(PressedSecond, IsTheCalendarSecondTheClockGave) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  EXPECT_EQ(PressedSecond(text), static_cast<std::uint32_t>(now)) << text;
}

TEST(PressedSecond, RefusesTextOfAnotherFormAndDatesThatDoNotExist) {
  for (const char* text :
       {"", "2026-12-15", "2026-12-15 10:00", "2026-12-15T10:00:00",
        "2026-12-15 10:00:00x", "2026-13-01 00:00:00", "2026-02-30 10:00:00",
        "2026-12-15 24:00:00", "2026-1-15 10:00:00 ", "year-12-15 10:00:00"}) {
    EXPECT_FALSE(PressedSecond(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
