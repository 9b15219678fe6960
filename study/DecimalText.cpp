/*
 * Formats a double through a fixed stack buffer, returning an empty string if the conversion
 * fails.
 */
#include "DecimalText.h"

#include <array>
#include <charconv>

std::string DecimalText(double value) {
  std::array<char, 32> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? std::string(text.data(), end) : std::string();
}
