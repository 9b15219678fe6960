/*
 * Replays a run without a window: StartRun builds the starting land, and ReplayRun steps it and
 * reports to a callback. The land and the random source change in place from one generation to the
 * next, so the callback must copy whatever it wants to keep.
 */
#include "Replay.h"

#include <limits>

#include "GenerationRule.h"
#include "RandomSource.h"
#include "Setups.h"

namespace {

void Setup(const RunPlan& plan, Land& land, RandomSource& random,
           LandView& view) {
  switch (plan.Setup) {
    case SetupKind::Empty:
      EmptyLand(land, view);
      break;
    case SetupKind::GroupA:
      AllGroupA(land, view);
      break;
    case SetupKind::GroupB:
      AllGroupB(land, view);
      break;
    case SetupKind::Random:
      RandomPeople(land, random, view, plan.Seed);
      break;
  }
}

}  // namespace

StartedRun StartRun(const RunPlan& plan) {
  StartedRun run;
  Land& land = run.TheLand;
  // Comes first, because a random set-up works on this source and a saved start replaces it.
  SeedRandom(run.Random, 1);
  NullView view;
  if (plan.Start) {
    land = plan.Start->TheLand;
    run.Random = plan.Start->Random;
    run.Generation = plan.Start->Generation;
  } else {
    Setup(plan, land, run.Random, view);
  }
  for (const CellClick& click : plan.Clicks) {
    CycleCell(land, click.X, click.Y);
  }
  // Follows the start, since a saved one overwrites the whole land, threshold included.
  SetBirthThreshold(land, BirthThresholdAt(plan.Slider));
  return run;
}

void ReplayRun(const RunPlan& plan,
               const std::function<void(const Land&, const RandomSource&,
                                        const GenerationRow&)>& each) {
  StartedRun run = StartRun(plan);
  Land& land = run.TheLand;
  RandomSource& random = run.Random;
  const std::int64_t start = run.Generation;
  NullView view;
  each(land, random,
       {.Generation = start,
        .GroupA = land.PopulationA,
        .GroupB = land.PopulationB,
        .CellsChanged = 0,
        .Draws = 0});
  // Counted so that no counter can overflow, whatever plan.Generations is;
  // the land's own count stops where the window's would have to.
  for (std::int64_t done = 0; done < plan.Generations; ++done) {
    // Computing and committing are separate steps in this order; the populations reported below
    // are read after the commit.
    const GenerationResult result = ComputeNextGeneration(land, random);
    const int changed = CommitGeneration(land, view);
    if (land.Iterations < std::numeric_limits<std::int32_t>::max()) {
      land.Iterations += 1;
    }
    // From start 100 with 3 generations, the call above reports 100 and this one 101 to 103.
    each(land, random,
         {.Generation = start + done + 1,
          .GroupA = land.PopulationA,
          .GroupB = land.PopulationB,
          .CellsChanged = changed,
          .Draws = result.Draws});
  }
}
