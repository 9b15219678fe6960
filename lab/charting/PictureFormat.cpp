/*
 * Matches a path's ending against the allowed ones and returns it in lower case, or throws an
 * error listing them.
 */
#include "PictureFormat.h"

#include <algorithm>

#include "InputError.h"
#include "PathEnding.h"

std::string PictureFormat(const std::string& path, const std::string& option,
                          const std::vector<std::string>& endings) {
  const std::size_t dot = EndingAt(path);
  // A position at or past the path's end means no ending, which leaves the text empty.
  std::string ending = dot < path.size() ? path.substr(dot + 1) : "";
  // "Plot.PNG" gives "png", so `endings` must itself be in lower case to match.
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (std::find(endings.begin(), endings.end(), ending) != endings.end()) {
    return ending;
  }
  std::string allowed;
  for (std::size_t i = 0; i < endings.size(); ++i) {
    allowed += (i == 0                    ? ""
                : i + 1 == endings.size() ? " or "
                                          : ", ") +
               ("." + endings[i]);
  }
  throw InputError(option + ": '" + Echoed(path) + "' should end in " +
                   allowed);
}
