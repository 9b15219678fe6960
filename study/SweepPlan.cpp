#include "SweepPlan.h"

#include <algorithm>
#include <string>

#include "SweepDesign.h"

bool Seeded(const SweepPlan& plan) { return Seeded(plan.Start); }

std::string SeedsText(const SweepPlan& plan) {
  if (!Seeded(plan)) {
    return {};
  }
  if (plan.SeedList.empty()) {
    return std::to_string(plan.FirstSeed) + ".." +
           std::to_string(plan.LastSeed);
  }
  std::string text;
  for (const std::uint32_t seed : plan.SeedList) {
    if (!text.empty()) {
      text += ',';
    }
    text += std::to_string(seed);
  }
  return text;
}

bool Mixed(const SweepPlan& plan) { return Mixed(DesignOf(plan)); }

std::vector<DesignPoint> DesignPoints(const SweepPlan& plan) {
  return DesignPoints(DesignOf(plan));
}

std::uint64_t RunCount(const SweepPlan& plan) {
  return RunCount(DesignOf(plan));
}

RunSpan RunsOf(const SweepPlan& plan) { return RunsOf(DesignOf(plan)); }

std::vector<std::uint64_t> RunsByPoint(const SweepPlan& plan) {
  return RunsByPoint(DesignOf(plan));
}

std::uint64_t SeedsPerPoint(const SweepPlan& plan) {
  if (!Seeded(plan)) {
    return 1;
  }
  return plan.SeedList.empty()
             ? std::uint64_t{plan.LastSeed} - plan.FirstSeed + 1
             : plan.SeedList.size();
}
