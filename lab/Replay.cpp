#include "Replay.h"

#include <limits>

#include "ChangeCounter.h"
#include "GenerationRule.h"
#include "RandomSource.h"
#include "Setups.h"

namespace {

int DrawsBetween(RandomSource before, const RandomSource& after) {
  int draws = 0;
  while (before.State != after.State && draws <= CellCount) {
    NextRandom(before);
    ++draws;
  }
  return draws;
}

}  // namespace

void ReplayRun(
    const RunPlan& plan,
    const std::function<void(const Land&, const GenerationRow&)>& each) {
  Land land;
  RandomSource random;
  SeedRandom(random, 1);
  ChangeCounter view;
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
  for (const CellClick& click : plan.Clicks) {
    CycleCell(land, click.X, click.Y);
  }
  SetBirthThreshold(land, 10 - plan.Slider);
  each(land, {0, land.PopulationA, land.PopulationB, 0, 0});
  // Counted so that no counter can overflow, whatever plan.Generations is;
  // the land's own count stops where the window's would have to.
  for (std::int64_t done = 0; done < plan.Generations; ++done) {
    const RandomSource before = random;
    view.Changed = 0;
    ComputeNextGeneration(land, random);
    CommitGeneration(land, view);
    if (land.Iterations < std::numeric_limits<std::int32_t>::max()) {
      land.Iterations += 1;
    }
    each(land, {done + 1, land.PopulationA, land.PopulationB, view.Changed,
                DrawsBetween(before, random)});
  }
}
