#pragma once

#include <cstddef>
#include <string>
#include <vector>

// `text` broken into lines of at most `width` characters, at spaces.
std::string Wrapped(const std::string& text, std::size_t width = 79);

// `items` as a sentence lists them: "a", "a and b", "a, b and c" (or
// "a, b or c", with `conjunction` "or").
std::string Listed(const std::vector<std::string>& items,
                   const char* conjunction = "and");
