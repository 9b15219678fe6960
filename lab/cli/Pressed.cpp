/*
 * Turns a written date and time into the Unix second that serves as a seed. PressedSeed checks the
 * text's shape, reads the numbers, and makes sure the date exists. With a UTC offset the second
 * then follows by subtraction; without one, the system's time zone decides, and exactly one second
 * must fit. Either way InSeedRange has the last word.
 */
#include "Pressed.h"

#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

#include "Numbers.h"

namespace {

constexpr const char* Form =
    "\"YYYY-MM-DD HH:MM:SS\" (local time, or with "
    "its UTC offset \"+HH:MM\")";

// Whether `text` has the shape of `pattern`, where 'd' stands for a digit
// and 's' for a sign.
bool Shaped(const std::string& text, const std::string& pattern) {
  // Equal lengths make pattern[i] valid for each index of the text.
  if (text.size() != pattern.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool fits = pattern[i] == 'd'   ? c >= '0' && c <= '9'
                      : pattern[i] == 's' ? c == '+' || c == '-'
                                          : c == pattern[i];
    if (!fits) {
      return false;
    }
  }
  return true;
}

// Compares just the six fields the user wrote; the library also fills in others, such as the
// weekday.
bool SameFields(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon &&
         a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

std::uint32_t InSeedRange(std::int64_t second, const std::string& text) {
  if (second < 0) {
    throw InputError("--pressed: '" + Echoed(text) +
                     "' is before 1970-01-01 00:00:00 UTC, where seeds begin");
  }
  // The greatest 32-bit value, 4294967295, is itself still accepted.
  if (second > std::numeric_limits<std::uint32_t>::max()) {
    throw InputError("--pressed: '" + Echoed(text) +
                     "' is after 2106-02-07 06:28:15 UTC, where seeds end");
  }
  return static_cast<std::uint32_t>(second);
}

}  // namespace

std::uint32_t PressedSeed(const std::string& text) {
  std::tm fields{};
  char sign = 0;
  int offsetHours = 0;
  int offsetMinutes = 0;
  const bool local = Shaped(text, "dddd-dd-dd dd:dd:dd");
  const bool offset = Shaped(text, "dddd-dd-dd dd:dd:dd sdd:dd");
  // The shape is tested first because sscanf alone would let spaces and signs pass as parts of
  // numbers. It also makes the +20 valid: the offset form has 26 characters, with its sign at
  // index 20.
  if ((!local && !offset) ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &fields.tm_year,
                  &fields.tm_mon, &fields.tm_mday, &fields.tm_hour,
                  &fields.tm_min, &fields.tm_sec) != 6 ||
      (offset && std::sscanf(text.c_str() + 20, "%c%2d:%2d", &sign,
                             &offsetHours, &offsetMinutes) != 3) ||
      offsetHours > 23 || offsetMinutes > 59) {
    throw InputError(std::string("--pressed: expected ") + Form + ", got '" +
                     Echoed(text) + "'");
  }
  // std::tm counts years from 1900 and months from 0: 2024-05 becomes 124 and 4.
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;

  // The date and time must exist on the calendar, whatever the zone.
  std::tm calendar = fields;
  // timegm rolls impossible dates over, 2023-02-30 into March 2, so a changed field shows that the
  // date does not exist. It works on a copy because it rewrites its argument.
  const std::int64_t asUtc = timegm(&calendar);
  if (!SameFields(calendar, fields)) {
    throw InputError("--pressed: '" + Echoed(text) +
                     "' is no date and time on the calendar; expected " + Form);
  }
  if (offset) {
    // Local time is ahead of UTC by the offset: 12:00 +02:00 is 7200 seconds ahead, so 10:00 UTC.
    const int offsetSeconds =
        (sign == '-' ? -1 : 1) * (offsetHours * 3600 + offsetMinutes * 60);
    return InSeedRange(asUtc - offsetSeconds, text);
  }

  // Each reading of the local time (standard or daylight-saving) that the
  // clock really shows at some second.
  std::vector<std::int64_t> seconds;
  // A guess counts only if converting its second back shows the same time. Usually one does; in a
  // skipped hour neither does, and in a repeated hour both do, with different seconds.
  for (const int daylight : {0, 1}) {
    std::tm guess = fields;
    guess.tm_isdst = daylight;
    const std::int64_t second = std::mktime(&guess);
    const std::time_t back = static_cast<std::time_t>(second);
    std::tm shown{};
    if (localtime_r(&back, &shown) != nullptr && SameFields(shown, fields) &&
        (seconds.empty() || seconds.front() != second)) {
      seconds.push_back(second);
    }
  }
  if (seconds.empty()) {
    throw InputError("--pressed: '" + Echoed(text) +
                     "' does not occur on this clock (a daylight-saving change "
                     "skips it)");
  }
  if (seconds.size() == 2) {
    const std::int64_t first = std::min(seconds[0], seconds[1]);
    const std::int64_t second = std::max(seconds[0], seconds[1]);
    throw InputError(
        "--pressed: '" + Echoed(text) + "' occurs twice on this clock (seeds " +
        std::to_string(first) + " and " + std::to_string(second) +
        "); add the UTC offset, e.g. \"" + text.substr(0, 19) + " +02:00\"");
  }
  return InSeedRange(seconds.front(), text);
}
