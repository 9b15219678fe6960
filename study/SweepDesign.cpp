/*
 * Counts and divides the runs of a design. PointCount multiplies the axes, RunCount adds the
 * seeds, RunsOf cuts out one part's span, and RunsByPoint shares that span among the points. Runs
 * are numbered point by point, with a point's seeds next to each other.
 */
#include "SweepDesign.h"

#include <algorithm>

#include "SweepWorker.h"

SweepDesign DesignOf(const SweepPlan& plan) {
  return {.Sliders = plan.Sliders,
          .APercents = plan.APercents,
          .BPercents = plan.BPercents,
          .PairedMix = plan.PairedMix,
          .Sizes = plan.Sizes,
          .ASurvivesWith = plan.ASurvivesWith,
          .BDiesWith = plan.BDiesWith,
          .SeedsPerPoint = SeedsPerPoint(plan),
          .Part = plan.Part};
}

bool Mixed(const SweepDesign& design) {
  return !design.APercents.empty() && !design.BPercents.empty();
}

SweptAxes AxesOf(const SweepDesign& design) {
  // An axis counts as swept only with more than one value, while a mix counts as soon as both
  // percent lists are filled.
  return {.Mix = Mixed(design),
          .Sizes = design.Sizes.size() > 1,
          .ASurvivesWith = design.ASurvivesWith.size() > 1,
          .BDiesWith = design.BDiesWith.size() > 1};
}

namespace {

// How many design points the design has.
std::uint64_t PointCount(const SweepDesign& design) {
  // Three A and three B percents make 3 mixes when paired and 9 when crossed. Without a mix the
  // factor is 1, but any other empty axis makes the whole count 0.
  const std::uint64_t mixes =
      !Mixed(design)     ? 1
      : design.PairedMix ? design.APercents.size()
                         : design.APercents.size() * design.BPercents.size();
  return design.Sliders.size() * mixes * design.Sizes.size() *
         design.ASurvivesWith.size() * design.BDiesWith.size();
}

}  // namespace

std::vector<DesignPoint> DesignPoints(const SweepDesign& design) {
  std::vector<DesignPoint> points;
  const std::uint64_t count = PointCount(design);
  for (std::uint64_t index = 0; index < count; ++index) {
    points.push_back(PointAt(design, index));
  }
  return points;
}

std::uint64_t RunCount(const SweepDesign& design) {
  return PointCount(design) * design.SeedsPerPoint;
}

RunSpan RunsOf(const SweepDesign& design) {
  const std::uint64_t total = RunCount(design);
  if (!design.Part) {
    return {.First = 0, .Count = total};
  }
  // Neighbouring parts share a boundary, so none overlap and no run is lost to rounding: 10 runs
  // in 3 parts have boundaries 0, 3, 6 and 10, hence 3, 3 and 4 runs. Index counts from 0.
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
  const std::uint64_t points = PointCount(design);
  for (std::uint64_t point = 0; point < points; ++point) {
    // Overlap of the span with the point's own runs: with 5 seeds, a span of runs 3 to 5 gives 2
    // to point 0 and 1 to point 1.
    const std::uint64_t first = std::max(runs.First, point * seeds);
    const std::uint64_t end =
        std::min(runs.First + runs.Count, (point + 1) * seeds);
    // Compared before subtracting, as the unsigned difference would wrap for a point outside the
    // span; such a point keeps its place with 0.
    counts.push_back(end > first ? end - first : 0);
  }
  return counts;
}
