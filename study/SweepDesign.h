#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "DesignPoint.h"
#include "SweepPlan.h"

// Where a sweep's runs sit, and nothing else of it: its design points, how
// many seeds each has, and which part of it is made. A sweep's plan gives
// one (DesignOf), and so do the facts its outputs' sidecars record, so that
// the runs of each design point are known without a plan. The plan's
// DesignPoints, RunCount, RunsOf and RunsByPoint (Sweep.h) are its
// design's.

struct SweepDesign {
  std::vector<int> Sliders;
  // With the mix set-up: group A's and group B's percentages; empty
  // otherwise.
  std::vector<int> APercents;
  std::vector<int> BPercents;
  bool PairedMix = false;  // as SweepPlan's
  // At least one each: the window's alone unless swept.
  std::vector<LandShape> Sizes = {LandShape{}};
  std::vector<int> ASurvivesWith = {RuleFamily{}.ASurvivesWith};
  std::vector<int> BDiesWith = {RuleFamily{}.BDiesWith};
  std::uint64_t SeedsPerPoint = 1;  // a start without seeds makes one run
  std::optional<Shard> Part;        // the whole sweep when absent
};

// Whether the design has the mix among its points.
bool Mixed(const SweepDesign& design);

// The axes the design sweeps.
SweptAxes AxesOf(const SweepDesign& design);

// The design points in order: sliders outer, then group A's percentages,
// then group B's (or the mix's pairs in their order), then the sizes, then
// A's threshold, then B's.
std::vector<DesignPoint> DesignPoints(const SweepDesign& design);

// The `index`th of DesignPoints (without making them all), of a
// SweepDesign or of a SweepPlan's axes, which a sweep's runs read without
// a copy.
template <typename Design>
DesignPoint PointAt(const Design& design, std::uint64_t index) {
  // Each axis in turn from the innermost: the index's place on it, and
  // what is left for the axes outside it.
  const auto take = [&index](const auto& axis) {
    const auto& value = axis[index % axis.size()];
    index /= axis.size();
    return value;
  };
  DesignPoint point;
  point.BDiesWith = take(design.BDiesWith);
  point.ASurvivesWith = take(design.ASurvivesWith);
  const LandShape size = take(design.Sizes);
  point.Width = size.Width;
  point.Height = size.Height;
  if (design.PairedMix && !design.APercents.empty()) {
    const std::size_t pair = index % design.APercents.size();
    index /= design.APercents.size();
    point.APercent = design.APercents[pair];
    point.BPercent = design.BPercents[pair];
  } else if (!design.APercents.empty() && !design.BPercents.empty()) {
    point.BPercent = take(design.BPercents);
    point.APercent = take(design.APercents);
  }
  point.Slider = take(design.Sliders);
  return point;
}

// How many runs the whole sweep has (design points outer, seeds inner).
std::uint64_t RunCount(const SweepDesign& design);

// The design of the plan's runs.
SweepDesign DesignOf(const SweepPlan& plan);

// The runs of the design's part (see Sweep.h's).
RunSpan RunsOf(const SweepDesign& design);

// How many of the part's runs each design point has, in the order of
// DesignPoints.
std::vector<std::uint64_t> RunsByPoint(const SweepDesign& design);
