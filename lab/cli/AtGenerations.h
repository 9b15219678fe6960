#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OutputSet.h"

// Outputs made at chosen generations (pictures, saved lands): the
// generations, sorted and each once, and a path for each.
struct AtGenerationsPlan {
  std::vector<std::int64_t> Generations;
  std::vector<std::string> Paths;
};

// "G[,G...]" for `option`, each within first..last, with `path` numbered
// for each where there are several; none for no text.
AtGenerationsPlan ParseAtGenerations(const std::string& path,
                                     const std::string& text,
                                     const std::string& option,
                                     std::int64_t first, std::int64_t last);

// Those outputs declared in a command's set, each with its generation for
// its sidecar, handed out in turn as their generations come.
class AtGenerations {
 public:
  AtGenerations(const std::string& option, const AtGenerationsPlan& plan,
                OutputSet& outputs);
  // The output due at `generation`, if any; each is handed out once.
  Output* Due(std::int64_t generation);

 private:
  OutputSet& outputs_;
  std::vector<std::int64_t> generations_;
  std::vector<OutputSet::Id> ids_;
  std::size_t next_ = 0;
};
