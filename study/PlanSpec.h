#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Measures.h"
#include "PlanError.h"
#include "RunBounds.h"
#include "RunPlan.h"
#include "SweepPlan.h"

// The engine's entrance: a run or a sweep as values. A front end reads its
// own input (the lab its options' text, Python its parameters) into a
// RunSpec or a SweepSpec, field by field, and need check nothing;
// RunPlanOf and SweepPlanOf check every range and combination, the start
// first, and give the plan ready to run, or throw a PlanError naming the
// field and the problem, which the front end says in its own words.
// Numbers are std::int64_t so that any value a front end was given is
// checked, not wrapped; their bounds are RunBounds.h's, for a front end
// that must say a range before it has a value (text that is no number, a
// range A..B to expand).

// A saved land to start from, handed over whole, and for the records the
// file it was read from and its bytes as read (empty and null for a land
// that was in memory).
struct SavedLand {
  RunState State;
  std::string File;
  std::shared_ptr<const std::string> Bytes;
};

// A land's size: each side LeastSide..MostSide.
struct SizeSpec {
  std::int64_t Width = LandSize;
  std::int64_t Height = LandSize;
};

// A cell clicked after the start: X in 0..Width-1 and Y in 0..Height-1 of
// the land (of every land, for a sweep over sizes).
struct ClickSpec {
  std::int64_t X = 0;
  std::int64_t Y = 0;
};

// What a run, or each run of a sweep, starts from: a saved land or a set-up
// (none given: RunDefaultSetup for a run, SweepDefaultSetup for a sweep;
// both given: LandWithSetup, whatever the land holds), then the clicks, in
// order.
inline constexpr SetupKind RunDefaultSetup = SetupKind::Empty;
inline constexpr SetupKind SweepDefaultSetup = SetupKind::Random;
struct StartSpec {
  std::optional<SavedLand> Land;
  std::optional<SetupKind> Setup;
  std::vector<ClickSpec> Clicks;
};

// One run.
struct RunSpec {
  StartSpec Start;
  // The mix set-up's percentages, each 0..MostPercent, A + B at most
  // MostPercent; refused with any other start.
  std::optional<std::int64_t> APercent;
  std::optional<std::int64_t> BPercent;
  // The seed, 0..MostSeed: the random set-up's calendar second, the mix's
  // draws' seed, or with any other start a replicate's (the random source
  // seeded anew after the start).
  std::optional<std::int64_t> Seed;
  // For the random set-up, in place of Seed: the calendar second at which
  // "Random People" was pressed, 0..MostSeed, as the front end read the
  // time.
  std::optional<std::int64_t> Pressed;
  // 0..MostSlider; none: 0, or a saved land's own.
  std::optional<std::int64_t> Slider;
  // The land's size; none: the window's, or a saved land's own, which is
  // the only size it takes (OtherLandSize).
  std::optional<SizeSpec> Size;
  // The rule's thresholds, each 0..MostThreshold; none: the window's, or
  // a saved land's own.
  std::optional<std::int64_t> ASurvivesWith;
  std::optional<std::int64_t> BDiesWith;
  // After the start, 0..MostGenerationsAfter(its first generation).
  std::int64_t Generations = 100;
};

// The seeds First, First + Step, ... Last of a sweep, inclusive, each
// 0..MostSeed: Step is not zero (ZeroStep), Last lies on First's side in
// Step's direction (EmptySpan otherwise) and is reached from First by
// whole steps (OffStep).
struct SeedSpan {
  std::int64_t First = 0;
  std::int64_t Last = 0;
  std::int64_t Step = 1;
};

// A sweep: every design point (slider, with the mix set-up group A's and
// group B's percentages, size and the rule's thresholds) with every seed.
struct SweepSpec {
  StartSpec Start;
  // The mix set-up's axes, each value 0..MostPercent and given once, every
  // pair adding up to at most MostPercent; refused with any other start.
  std::optional<std::vector<std::int64_t>> APercents;
  std::optional<std::vector<std::int64_t>> BPercents;
  // In place of those axes (MixesWithAxes): the mix's pairs (A, B), each
  // as the axes' values and given once (PairGivenTwice), in their order.
  std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> Mixes;
  // Each 0..MostSlider and given once; at least one.
  std::vector<std::int64_t> Sliders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The axes of sizes and of the rule's thresholds, as a run's each, each
  // value given once (SizeGivenTwice, GivenTwice); at least one. None: as
  // for a run.
  std::optional<std::vector<SizeSpec>> Sizes;
  std::optional<std::vector<std::int64_t>> ASurvivesWith;
  std::optional<std::vector<std::int64_t>> BDiesWith;
  // A span or a list (in its order, at least one); required with the random
  // and the mix set-ups, replicates of any other start; none: one run a
  // design point.
  std::optional<std::variant<SeedSpan, std::vector<std::int64_t>>> Seeds;
  // After the start, 0..MostGenerationsAfter(its first generation).
  std::int64_t Generations = 100;
  // Worker threads, LeastJobs..MostJobs; none: the processors this process
  // may use.
  std::optional<std::int64_t> Jobs;
  // Step rows (or what is made of them) are asked for: they need Every,
  // which goes with them only.
  bool Steps = false;
  // A step row every this many generations, LeastEvery..MostGenerations;
  // or, in its place, the log rule's points per decade (LeastPerDecade..
  // MostPerDecade), or the generations after the start listed, ascending
  // (NotAscending), each 0..Generations (AtWithEvery with either).
  std::optional<std::int64_t> Every;
  std::optional<std::int64_t> PerDecade;
  std::optional<std::vector<std::int64_t>> At;
  // What the step rows measure: none without Every.
  MeasureSet Measures;
  // This part only: Count 1..MostShards, Index 0..Count-1.
  std::optional<Shard> Part;
};

// The plans, checked; PlanError for the first field at fault.
RunPlan RunPlanOf(const RunSpec& wanted);
SweepPlan SweepPlanOf(const SweepSpec& wanted);
