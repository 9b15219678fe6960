/*
 * Splits a path where EndingAt says and puts the generation between, so that outputs of several
 * generations get different names.
 */
#include "NumberedPath.h"

#include "PathEnding.h"

std::string NumberedPath(const std::string& path, std::int64_t generation,
                         bool several) {
  if (!several) {
    return path;
  }
  const std::size_t dot = EndingAt(path);
  return path.substr(0, dot) + "-" + std::to_string(generation) +
         path.substr(dot);
}
