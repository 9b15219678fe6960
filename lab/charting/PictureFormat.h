#pragma once

#include <string>
#include <vector>

// The format a picture's path asks for by its ending, one of `endings`
// ("png", ...), in any case. Throws InputError naming the endings allowed.
std::string PictureFormat(const std::string& path, const std::string& option,
                          const std::vector<std::string>& endings);
