/*
 * Finds where a path's ending starts: "a.b/c" gives 5, its length.
 */
#include "PathEnding.h"

std::size_t EndingAt(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash)
             ? dot
             : path.size();
}
