#pragma once

#include <cstddef>
#include <string>

// Where the ending of `path` (".png" and the like) starts: at its last dot
// after the last slash, or at its end when it has none.
std::size_t EndingAt(const std::string& path);
