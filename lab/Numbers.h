#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The lab's one way of reading numbers from the command line: decimal digits
// only, all of the text ("010" is ten; "0x10", "+5", "1e3" and spaces are
// refused). Every refusal is a LabError that names the option and its range.

// Bad input, said in one line.
struct LabError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A whole number in min..max.
std::int64_t ParseWhole(const std::string& text, const std::string& option,
                        std::int64_t min, std::int64_t max);

// "A..B", inclusive, with min <= A <= B <= max.
std::pair<std::int64_t, std::int64_t> ParseSpan(const std::string& text,
                                                const std::string& option,
                                                std::int64_t min,
                                                std::int64_t max);

// "A..B" (see ParseSpan) or a list "A,B,C", each in min..max; for small
// ranges.
std::vector<std::int64_t> ParseValues(const std::string& text,
                                      const std::string& option,
                                      std::int64_t min, std::int64_t max);

// Text on one line: control bytes shown as '?'.
std::string OneLine(std::string text);

// Input as a message may echo it: on one line and cut to a length that fits
// one.
std::string Shown(const std::string& text);
