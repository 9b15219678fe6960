#include "SweepDesign.h"

#include <algorithm>

#include "SweepWorker.h"

SweepDesign DesignOf(const SweepPlan& plan) {
  return {.Sliders = plan.Sliders,
          .APercents = plan.APercents,
          .BPercents = plan.BPercents,
          .SeedsPerPoint = SeedsPerPoint(plan),
          .Part = plan.Part};
}

bool Mixed(const SweepDesign& design) {
  return !design.APercents.empty() && !design.BPercents.empty();
}

std::vector<DesignPoint> DesignPoints(const SweepDesign& design) {
  std::vector<DesignPoint> points;
  for (const int slider : design.Sliders) {
    if (!Mixed(design)) {
      points.push_back({.Slider = slider});
      continue;
    }
    for (const int a : design.APercents) {
      for (const int b : design.BPercents) {
        points.push_back({.Slider = slider, .APercent = a, .BPercent = b});
      }
    }
  }
  return points;
}

std::uint64_t RunCount(const SweepDesign& design) {
  return DesignPoints(design).size() * design.SeedsPerPoint;
}

RunSpan RunsOf(const SweepDesign& design) {
  const std::uint64_t total = RunCount(design);
  if (!design.Part) {
    return {.First = 0, .Count = total};
  }
  const auto boundary = [&](std::int64_t k) {
    return total * static_cast<std::uint64_t>(k) /
           static_cast<std::uint64_t>(design.Part->Count);
  };
  const std::uint64_t first = boundary(design.Part->Index);
  return {.First = first, .Count = boundary(design.Part->Index + 1) - first};
}

std::vector<std::uint64_t> RunsByPoint(const SweepDesign& design) {
  const RunSpan runs = RunsOf(design);
  const std::uint64_t seeds = design.SeedsPerPoint;
  std::vector<std::uint64_t> counts;
  const std::uint64_t points = DesignPoints(design).size();
  for (std::uint64_t point = 0; point < points; ++point) {
    const std::uint64_t first = std::max(runs.First, point * seeds);
    const std::uint64_t end =
        std::min(runs.First + runs.Count, (point + 1) * seeds);
    counts.push_back(end > first ? end - first : 0);
  }
  return counts;
}
