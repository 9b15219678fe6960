/*
 * Turns a local date and time into seconds with mktime and refuses text whose fields mktime had to
 * correct.
 */
#include "Pressed.h"

#include <cstdio>
#include <ctime>

std::optional<std::uint32_t> PressedSecond(const std::string& localTime) {
  std::tm fields{};
  int consumed = 0;
  if (localTime.size() != 19 ||
      std::sscanf(localTime.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n",
                  &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                  &fields.tm_hour, &fields.tm_min, &fields.tm_sec,
                  &consumed) != 6 ||
      consumed != 19) {
    return std::nullopt;
  }
  // mktime rewrites its fields to a real date, so this copy shows the change: 2023-02-30 comes
  // back as 03-02 and is refused.
  const std::tm wanted = fields;
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  // Lets the time zone's rules decide on summer time.
  fields.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&fields);
  if (seconds == static_cast<std::time_t>(-1) ||
      fields.tm_year + 1900 != wanted.tm_year ||
      fields.tm_mon + 1 != wanted.tm_mon || fields.tm_mday != wanted.tm_mday ||
      fields.tm_hour != wanted.tm_hour || fields.tm_min != wanted.tm_min ||
      fields.tm_sec != wanted.tm_sec) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(seconds);
}
