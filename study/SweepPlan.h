#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DesignPoint.h"
#include "Measures.h"
#include "RunPlan.h"
#include "StepValues.h"

// A sweep's plan: its design points, seeds, generations and part, and
// what follows from it; RunSweep (Sweep.h) makes its runs.

// Part Index (0..Count-1) of Count of a sweep: a contiguous run of its runs,
// so that the parts' rows, joined in order, are the whole sweep's.
struct Shard {
  std::int64_t Index = 0;
  std::int64_t Count = 1;  // >= 1
};

struct SweepPlan {
  std::vector<int> Sliders;  // each 0..10
  // With the mix set-up: group A's and group B's percentages, each pair
  // summing to at most 100; empty otherwise.
  std::vector<int> APercents;
  std::vector<int> BPercents;
  // The mix's pairs only, in their order: A's i-th percentage with B's
  // i-th, in place of every A with every B.
  bool PairedMix = false;
  // The lands' sizes, and the rule's thresholds (RuleFamily's two), each
  // given once; at least one of each.
  std::vector<LandShape> Sizes = {LandShape{}};
  std::vector<int> ASurvivesWith = {RuleFamily{}.ASurvivesWith};
  std::vector<int> BDiesWith = {RuleFamily{}.BDiesWith};
  // The seeds FirstSeed, FirstSeed + SeedStep, ... LastSeed: SeedStep is
  // not zero, and LastSeed is reached from FirstSeed by whole steps.
  std::uint32_t FirstSeed = 0;
  std::uint32_t LastSeed = 0;
  std::int64_t SeedStep = 1;
  // The seeds in this order in place of the span, if any.
  std::vector<std::uint32_t> SeedList;
  std::int64_t Generations = 0;
  int Jobs = 1;  // worker threads, >= 1
  // What every run starts from; the design point and the seed are each
  // run's.
  RunStart Start{.Setup = SetupKind::Random};
  std::int64_t Every = 0;  // > 0: a step row every this many generations
  // In place of Every: the step rows' generations after the start,
  // ascending, each once, none beyond Generations (StepDesign.h); and,
  // where the log rule made them, its points per decade.
  std::vector<std::int64_t> StepAt;
  std::int64_t PerDecade = 0;
  MeasureSet Measures;  // what the step rows measure
  LongTableSet Tables;  // the long tables the step rows carry
  // This part of the sweep only; the whole sweep when absent.
  std::optional<Shard> Part;
  // The first this many runs of the part are done already (an interrupted
  // sweep continued): RunSweep makes and hands out the rest.
  std::uint64_t Done = 0;
};

// Whether the runs take the plan's seeds: from the random set-up, or as
// replicates of another start.
bool Seeded(const SweepPlan& plan);

// The plan's seeds as the records write them: a span "A..B" (its step 1)
// or "A..B by S", a list "A,B,C"; empty for none.
std::string SeedsText(const SweepPlan& plan);

// A span of seeds as SeedsText writes it.
std::string SeedSpanText(std::int64_t first, std::int64_t last,
                         std::int64_t step);

// Whether the plan's runs have the mix set-up, and so the mix among their
// design points.
bool Mixed(const SweepPlan& plan);

// The axes the plan sweeps, whose columns its tables have.
SweptAxes AxesOf(const SweepPlan& plan);

// The plan's design points in order: sliders outer, then group A's
// percentages, then group B's, then the sizes, then A's threshold, then
// B's.
std::vector<DesignPoint> DesignPoints(const SweepPlan& plan);

// How many runs the whole sweep has (design points outer, seeds inner).
std::uint64_t RunCount(const SweepPlan& plan);

// The runs of the plan's part (done or not): the first one's number in the
// whole sweep, and how many.
struct RunSpan {
  std::uint64_t First = 0;
  std::uint64_t Count = 0;
};
RunSpan RunsOf(const SweepPlan& plan);

// How many of the plan's runs (its part's, with a Shard) each of its
// design points has, in the order of DesignPoints.
std::vector<std::uint64_t> RunsByPoint(const SweepPlan& plan);

// The seeds each design point has: one for a start without seeds.
std::uint64_t SeedsPerPoint(const SweepPlan& plan);

// The seed of the `n`th run (0..SeedsPerPoint-1) of each design point of a
// seeded plan.
std::uint32_t SeedOf(const SweepPlan& plan, std::uint64_t n);
