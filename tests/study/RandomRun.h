#pragma once

#include <cstdint>

#include "RunPlan.h"

// The random set-up's run of `seed` at `slider`, for `generations`.
inline RunPlan RandomRun(std::uint32_t seed, int slider,
                         std::int64_t generations) {
  RunPlan plan;
  plan.Setup = SetupKind::Random;
  plan.Seed = seed;
  plan.Slider = slider;
  plan.Generations = generations;
  return plan;
}
