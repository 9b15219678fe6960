#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "InputError.h"

// The lab's one way of reading numbers from the command line: decimal digits
// only, all of the text ("010" is ten; "0x10", "+5", "1e3" and spaces are
// refused). Every refusal is an InputError that names the option and its
// range.

// A whole number in min..max.
std::int64_t ParseWhole(const std::string& text, const std::string& option,
                        std::int64_t min, std::int64_t max);

// "A..B", inclusive, with min <= A <= B <= max.
std::pair<std::int64_t, std::int64_t> ParseSpan(const std::string& text,
                                                const std::string& option,
                                                std::int64_t min,
                                                std::int64_t max);

// A list "A,B,C", each in min..max, in its order; empty for no text.
std::vector<std::int64_t> ParseList(const std::string& text,
                                    const std::string& option, std::int64_t min,
                                    std::int64_t max);

// "A..B" (see ParseSpan) or a list "A,B,C" (see ParseList); for small
// ranges.
std::vector<std::int64_t> ParseValues(const std::string& text,
                                      const std::string& option,
                                      std::int64_t min, std::int64_t max);
