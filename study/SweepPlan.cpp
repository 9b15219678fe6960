/*
 * Answers questions about a plan: those on points and runs through the SweepDesign made from it,
 * those on seeds from the plan itself. A SeedList that is not empty replaces the span in
 * SeedsText, SeedsPerPoint and SeedOf alike, so the three have to agree. DesignOf takes its seed
 * count from SeedsPerPoint, so the run counts rest on it too.
 */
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
    return SeedSpanText(plan.FirstSeed, plan.LastSeed, plan.SeedStep);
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

std::string SeedSpanText(std::int64_t first, std::int64_t last,
                         std::int64_t step) {
  std::string text = std::to_string(first) + ".." + std::to_string(last);
  if (step != 1) {
    text += " by " + std::to_string(step);
  }
  return text;
}

bool Mixed(const SweepPlan& plan) { return Mixed(DesignOf(plan)); }

SweptAxes AxesOf(const SweepPlan& plan) { return AxesOf(DesignOf(plan)); }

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
  // Asked before the list, so that a start without seeds makes one run even if the plan lists
  // some.
  if (!Seeded(plan)) {
    return 1;
  }
  if (!plan.SeedList.empty()) {
    return plan.SeedList.size();
  }
  // The ends are 32-bit, so their distance fits; it is whole steps.
  const std::int64_t distance =
      std::int64_t{plan.LastSeed} - std::int64_t{plan.FirstSeed};
  // With a downward span both numbers are negative and the quotient is not: 20 to 10 by -5 gives
  // -10 / -5 + 1 = 3 seeds.
  return static_cast<std::uint64_t>(distance / plan.SeedStep) + 1;
}

std::uint32_t SeedOf(const SweepPlan& plan, std::uint64_t n) {
  // The index is not checked here; RunOf keeps it in range by taking the remainder by
  // SeedsPerPoint.
  if (!plan.SeedList.empty()) {
    return plan.SeedList[n];
  }
  // n steps stay between the ends, so in 32 bits.
  return static_cast<std::uint32_t>(std::int64_t{plan.FirstSeed} +
                                    static_cast<std::int64_t>(n) *
                                        plan.SeedStep);
}
