/*
 * Turns a plan into the state its run begins in, and answers which starts use a seed. StartRun
 * takes the saved state or builds a land and sets it up, then applies the rule, a reseed, the
 * clicks and the slider, in that order. The set-up names are looked up both ways in the one table.
 */
#include "RunPlan.h"

#include "MixSetup.h"
#include "Setups.h"

namespace {

void Setup(const RunPlan& plan, RunState& run) {
  switch (plan.Setup) {
    case SetupKind::Empty:
      EmptyLand(run.TheLand);
      break;
    case SetupKind::GroupA:
      AllGroupA(run.TheLand);
      break;
    case SetupKind::GroupB:
      AllGroupB(run.TheLand);
      break;
    case SetupKind::Random:
      RandomPeople(run.TheLand, run.Random, plan.Seed);
      break;
    case SetupKind::Mix:
      MixedPeople(run.TheLand, run.Random, plan.Seed, plan.APercent,
                  plan.BPercent);
      break;
  }
}

}  // namespace

const char* NameOf(SetupKind kind) {
  for (const SetupName& name : SetupNames) {
    if (name.Kind == kind) {
      return name.Name;
    }
  }
  return "";
}

std::optional<SetupKind> SetupNamed(std::string_view name) {
  for (const SetupName& known : SetupNames) {
    if (name == known.Name) {
      return known.Kind;
    }
  }
  return std::nullopt;
}

std::vector<std::string> SetupNameList() {
  std::vector<std::string> names;
  for (const SetupName& known : SetupNames) {
    names.emplace_back(known.Name);
  }
  return names;
}

bool SeedsTheSetup(const RunStart& start) {
  // A saved land replaces the set-up, so whatever Setup says then does not count.
  return (start.Setup == SetupKind::Random || start.Setup == SetupKind::Mix) &&
         !start.Start;
}

bool Seeded(const RunStart& start) {
  return SeedsTheSetup(start) || start.Reseed;
}

std::int64_t FirstGeneration(const RunStart& start) {
  return start.Start ? start.Start->Generation : 0;
}

RunState StartRun(const RunPlan& plan) {
  RunState run;
  if (plan.Start) {
    run = *plan.Start;
  } else {
    if (run.TheLand.Shape() != plan.Shape) {
      run.TheLand = Land(plan.Shape);
    }
    // Comes before the set-up, so that a random one can still put its own seed in place of this.
    SeedRandom(run.Random, 1);
    Setup(plan, run);
  }
  run.TheLand.Rule = plan.Rule;
  // Left out where the seed made the land: seeding again would repeat the draws the people came
  // from.
  if (plan.Reseed && !SeedsTheSetup(plan)) {
    SeedRandom(run.Random, plan.Seed);
  }
  for (const CellClick& click : plan.Clicks) {
    CycleCell(run.TheLand, click.X, click.Y);
  }
  // Set for a saved land too, replacing the threshold it came with.
  SetBirthThreshold(run.TheLand, BirthThresholdAt(plan.Slider));
  return run;
}
