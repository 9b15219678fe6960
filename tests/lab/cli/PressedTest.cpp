/*
 * Checks that PressedSeed turns a written local time, with or without a UTC offset, into its Unix
 * second as a 32-bit seed, and throws InputError for text it cannot map to exactly one such
 * second. The first tests use the machine's own time zone; the fixture's tests set TZ for the
 * whole process and put it back afterwards.
 */
#include "Pressed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Numbers.h"

namespace {

TEST(PressedSeed, IsTheCalendarSecondTheClockGave) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  EXPECT_EQ(PressedSeed(text), static_cast<std::uint32_t>(now)) << text;
}

TEST(PressedSeed, RefusesTextOfAnotherFormAndDatesThatDoNotExist) {
  // Normalising as mktime does would take 30 February 2026 as 2 March, so a refusal needs the date
  // itself checked.
  for (const char* text :
       {"", "2026-12-15", "2026-12-15 10:00", "2026-12-15T10:00:00",
        "2026-12-15 10:00:00x", "2026-13-01 00:00:00", "2026-02-30 10:00:00",
        "2026-12-15 24:00:00", "2026-1-15 10:00:00 ", "year-12-15 10:00:00",
        "+026-12-15 10:00:00", "2026-12-15 10:00:00 +2:00"}) {
    EXPECT_THROW(PressedSeed(text), InputError) << '"' << text << '"';
  }
}

// Under a fixed time zone with daylight saving, each local time is one
// second, two (the hour the clocks go back) or none (the hour they skip).
class InBerlin : public testing::Test {
 protected:
  InBerlin() {
    const char* zone = std::getenv("TZ");
    if (zone != nullptr) {
      // Copied, since the setenv below may invalidate the pointer getenv gave.
      saved_ = zone;
    }
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  ~InBerlin() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // The message of the InputError that `text` gives, or "" for none.
  static std::string Refusal(const std::string& text) {
    try {
      PressedSeed(text);
    } catch (const InputError& error) {
      return error.what();
    }
    // An accepted text thus fails the callers' searches for a message.
    return "";
  }

 private:
  // Empty when TZ was unset, which differs from TZ set to an empty string.
  std::optional<std::string> saved_;
};

TEST_F(InBerlin, AFoldNamesBothSecondsAndAnOffsetPicksOne) {
  // 2024-10-27 02:30 came twice: at 00:30 UTC (+02:00) and 01:30 UTC.
  const std::string twice = Refusal("2024-10-27 02:30:00");
  EXPECT_NE(twice.find("1729989000"), std::string::npos) << twice;
  EXPECT_NE(twice.find("1729992600"), std::string::npos) << twice;
  EXPECT_EQ(PressedSeed("2024-10-27 02:30:00 +02:00"), 1729989000U);
  EXPECT_EQ(PressedSeed("2024-10-27 02:30:00 +01:00"), 1729992600U);
  // Back on +01:00 alone, so 03:00 UTC: 5400 seconds after the second 02:30.
  EXPECT_EQ(PressedSeed("2024-10-27 04:00:00"), 1729998000U) << "after it";
}

TEST_F(InBerlin, AGapAndTheEdgesOfTheSeedsRangeAreRefusedEachInItsWay) {
  EXPECT_NE(Refusal("2024-03-31 02:30:00").find("skips"), std::string::npos);
  EXPECT_NE(Refusal("1969-12-31 23:59:59 +00:00").find("before 1970"),
            std::string::npos);
  // 2^32 - 1, the largest 32-bit seed; one second more would wrap to 0.
  EXPECT_EQ(PressedSeed("2106-02-07 06:28:15 +00:00"), 4294967295U);
  EXPECT_NE(Refusal("2106-02-07 06:28:16 +00:00").find("after 2106"),
            std::string::npos);
}

}  // namespace
