#include "Replay.h"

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
  for (int generation = 1; generation <= plan.Generations; ++generation) {
    const RandomSource before = random;
    view.Changed = 0;
    ComputeNextGeneration(land, random);
    CommitGeneration(land, view);
    land.Iterations += 1;
    each(land, {land.Iterations, land.PopulationA, land.PopulationB,
                view.Changed, DrawsBetween(before, random)});
  }
}
