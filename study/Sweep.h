#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Advance.h"
#include "DesignPoint.h"
#include "Measures.h"
#include "RunPlan.h"

// Many runs: every design point (a slider position and, with the mix
// set-up, a mix) with every seed, each for a number of generations from the
// same start (a set-up with clicks, or a saved land). The seeds are
// calendar seconds for "Random People", the mix's seeds for the mix, and
// replicates of any other start; without seeds a point makes one run.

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
  std::uint32_t FirstSeed = 0;
  std::uint32_t LastSeed = 0;  // >= FirstSeed
  // The seeds in this order in place of FirstSeed..LastSeed, if any.
  std::vector<std::uint32_t> SeedList;
  std::int64_t Generations = 0;
  int Jobs = 1;  // worker threads, >= 1
  // What every run starts from; the design point and the seed are each
  // run's.
  RunStart Start{.Setup = SetupKind::Random};
  std::int64_t Every = 0;  // > 0: a step row every this many generations
  MeasureSet Measures;     // what the step rows measure
  // This part of the sweep only; the whole sweep when absent.
  std::optional<Shard> Part;
  // The first this many runs of the part are done already (an interrupted
  // sweep continued): RunSweep makes and hands out the rest.
  std::uint64_t Done = 0;
};

// Whether the runs take the plan's seeds: from the random set-up, or as
// replicates of another start.
bool Seeded(const SweepPlan& plan);

// The plan's seeds as the records write them: "A..B" or "A,B,C"; empty for
// none.
std::string SeedsText(const SweepPlan& plan);

// Whether the plan's runs have the mix set-up, and so the mix among their
// design points.
bool Mixed(const SweepPlan& plan);

// The plan's design points in order: sliders outer, then group A's
// percentages, then group B's.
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

// Why a run ended early, if it did.
enum class EndedBecause { Unended, DiedOutA, DiedOutB, StoodStill, Cycled };

struct SweepRow {
  DesignPoint Point;
  std::optional<std::uint32_t> Seed;  // for a seeded start
  std::int32_t FinalA = 0;
  std::int32_t FinalB = 0;
  std::int64_t Generations = 0;  // the generation of the final counts
  // The first generation at which a group had died out, the land stood
  // still (no cell changed, and no draw was made or none can give a birth,
  // so nothing ever will) or the land had cycled (it equals the land Period
  // generations before, each generation since decided without chance, so
  // it repeats forever), and which of those it was (died_out_a also when
  // both groups are gone, and a group gone takes precedence, as it never
  // comes back).
  std::optional<std::int64_t> EndedAt;
  EndedBecause Reason = EndedBecause::Unended;
  // For StoodStill (1) and Cycled.
  std::optional<std::int64_t> Period;
  // The first generation at which each group had nobody, if one did.
  std::optional<std::int64_t> DiedOutA;
  std::optional<std::int64_t> DiedOutB;
  // With SweepPlan::Every: the rows of generations start, start + Every, ...
  // up to the last generation (only where RunSweep returns all rows).
  std::vector<GenerationRow> Steps;

  friend bool operator==(const SweepRow&, const SweepRow&) = default;
};

// What a sweep hands out, run by run: a run's step rows (with
// SweepPlan::Every) as they are made, then its row.
struct SweepHandler {
  // `run` has the run's Point and Seed only.
  std::function<void(const SweepRow& run, const GenerationRow&)> Step;
  std::function<void(const SweepRow&)> Row;  // its Steps empty
  // Told, before any run is handed out, when the system gave fewer worker
  // threads than SweepPlan::Jobs asked for; the rows are the same.
  std::function<void(int started)> FewerJobs;
  // Called on the handing-out thread every quarter of a second that it
  // waits for the next run, if given: for writing out what is waiting.
  std::function<void()> Idle;
};

// Hands the plan's runs to `each` on the calling thread, in the sweep's
// order whatever the number of jobs: each run's steps, then its row, as soon
// as they and all runs before it are done. The workers run a bounded number
// of runs ahead of the one handed out, each with a bounded number of steps
// waiting, so memory grows neither with the sweep nor with its runs. What
// `each` throws stops the sweep and is thrown on; PlanError (NoThread) when
// no worker thread can be started at all.
void RunSweep(const SweepPlan& plan, const SweepHandler& each);

// All rows at once, their steps in them, for small sweeps.
std::vector<SweepRow> RunSweep(const SweepPlan& plan);
