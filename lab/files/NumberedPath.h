#pragma once

#include <cstdint>
#include <string>

// The path of an output made at several generations: `path` itself when it
// is made at one, else `path` with "-G" before its ending (land-40.png).
std::string NumberedPath(const std::string& path, std::int64_t generation,
                         bool several);
