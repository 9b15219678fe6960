#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SentenceList.h"

// `text` broken into lines of at most `width` characters, at spaces.
std::string Wrapped(const std::string& text, std::size_t width = 79);
