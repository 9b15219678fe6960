/*
 * Turns a list of generations into sorted, distinct ones with a path each, then hands out the
 * matching outputs while a run advances. Generations, paths and output ids are parallel lists, so
 * one index serves them all. That index only moves forward: Due must be called with rising
 * generations and miss none that is listed, or the later outputs are not handed out.
 */
#include "AtGenerations.h"

#include <algorithm>

#include "NumberedPath.h"
#include "Numbers.h"
#include "RunBounds.h"
#include "SidecarKeys.h"

AtGenerationsPlan ParseAtGenerations(const std::string& path,
                                     const std::string& text,
                                     const std::string& option,
                                     std::int64_t first, std::int64_t last) {
  AtGenerationsPlan plan;
  plan.Generations = ParseList(text, option, 0, MostGenerations);
  for (const std::int64_t generation : plan.Generations) {
    if (generation < first || generation > last) {
      throw InputError(option + ": " + std::to_string(generation) +
                       " is outside this run's generations " +
                       std::to_string(first) + ".." + std::to_string(last));
    }
  }
  std::sort(plan.Generations.begin(), plan.Generations.end());
  // std::unique drops only neighbouring duplicates, so the sort has to come first. The count left
  // decides about numbering below: "5,5" is a single generation.
  plan.Generations.erase(
      std::unique(plan.Generations.begin(), plan.Generations.end()),
      plan.Generations.end());
  for (const std::int64_t generation : plan.Generations) {
    plan.Paths.push_back(
        NumberedPath(path, generation, plan.Generations.size() > 1));
  }
  return plan;
}

// The set is kept by reference and must outlive this object.
AtGenerations::AtGenerations(const std::string& option,
                             const AtGenerationsPlan& plan, OutputSet& outputs)
    : outputs_(outputs), generations_(plan.Generations) {
  for (std::size_t i = 0; i < plan.Paths.size(); ++i) {
    ids_.push_back(outputs.Declare(
        option, plan.Paths[i], {},
        {{SidecarKey::Generation, static_cast<double>(plan.Generations[i])}}));
  }
}

// With 10 and 20 listed, a call with 10 returns the first output and a second call with 10 returns
// null, as the index now waits for 20.
Output* AtGenerations::Due(std::int64_t generation) {
  if (next_ < generations_.size() && generations_[next_] == generation) {
    return &outputs_[ids_[next_++]];
  }
  return nullptr;
}
