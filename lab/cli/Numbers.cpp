/*
 * Turns option text into whole numbers within bounds, or throws. ParseWhole does the reading and
 * the range check for all the others: ParseSpan cuts the text at "..", ParseList at commas, and
 * ParseValues chooses between those two by whether ".." occurs.
 */
#include "Numbers.h"

#include <charconv>
#include <sstream>

namespace {

std::string Range(std::int64_t min, std::int64_t max) {
  return std::to_string(min) + ".." + std::to_string(max);
}

}  // namespace

std::int64_t ParseWhole(const std::string& text, const std::string& option,
                        std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  // Checked apart because from_chars accepts a leading minus: "-5" is refused here even where the
  // minimum would allow it. A number too large for 64 bits is caught by from_chars's own error.
  const bool digits =
      !text.empty() && text.find_first_not_of("0123456789") == text.npos;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (!digits || error != std::errc() || stop != end || value < min ||
      value > max) {
    throw InputError(option + ": '" + Echoed(text) +
                     "' is not a whole number in " + Range(min, max));
  }
  return value;
}

std::pair<std::int64_t, std::int64_t> ParseSpan(const std::string& text,
                                                const std::string& option,
                                                std::int64_t min,
                                                std::int64_t max) {
  const std::size_t dots = text.find("..");
  if (dots == std::string::npos) {
    throw InputError(option + ": expected a range A..B within " +
                     Range(min, max) + ", got '" + Echoed(text) + "'");
  }
  // Cuts at the first "..": "3..7" gives 3 and 7, while "3...7" leaves ".7" and "..7" leaves
  // nothing before the dots, both refused by ParseWhole. Equal ends make a range of one value.
  const std::int64_t first = ParseWhole(text.substr(0, dots), option, min, max);
  const std::int64_t last = ParseWhole(text.substr(dots + 2), option, min, max);
  if (first > last) {
    throw InputError(option + ": '" + Echoed(text) + "' is an empty range");
  }
  return {first, last};
}

std::vector<std::int64_t> ParseList(const std::string& text,
                                    const std::string& option, std::int64_t min,
                                    std::int64_t max) {
  std::vector<std::int64_t> values;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    // An empty item between commas, as in "1,,2", is refused here. Empty text gives no items, so
    // the list stays empty.
    values.push_back(ParseWhole(item, option, min, max));
  }
  return values;
}

std::vector<std::int64_t> ParseValues(const std::string& text,
                                      const std::string& option,
                                      std::int64_t min, std::int64_t max) {
  std::vector<std::int64_t> values;
  if (text.find("..") != std::string::npos) {
    const auto [first, last] = ParseSpan(text, option, min, max);
    // Every value is stored, so memory grows with the range: "0..10" makes 11 entries.
    for (std::int64_t value = first; value <= last; ++value) {
      values.push_back(value);
    }
    return values;
  }
  values = ParseList(text, option, min, max);
  // Ensures that callers get at least one value, which lets them take the front without a check.
  if (values.empty()) {
    throw InputError(option + ": expected A..B or a list A,B,C within " +
                     Range(min, max) + ", got '" + Echoed(text) + "'");
  }
  return values;
}
