/*
 * Describes a sweep or a run as a tree of facts for the records kept beside its output. SweepFacts
 * and RunFacts each open an object, nest the result of StartFacts in it, then add the plan's own
 * values, leaving out sizes, thresholds, seed use, measures or a shard where they do not apply.
 * The code only reads the plan and checks nothing, so it relies on the plan's vectors already
 * agreeing with each other.
 */
#include "PlanFacts.h"

#include <string>

#include "SidecarKeys.h"

namespace {

Fact Wholes(const std::vector<int>& values) {
  Fact::List list;
  for (const int value : values) {
    list.emplace_back(value);
  }
  return list;
}

// Width comes first, then height; a reader of the list has only the position to tell them apart.
Fact SizeFact(LandShape shape) { return Fact::List{shape.Width, shape.Height}; }

// A sweep's sizes and thresholds, each where it is not the window's alone
// (which every sweep had before there were others), so that a sweep of the
// window's land says what it always said.
void AddLandAxes(Fact& runs, const SweepPlan& plan) {
  // The whole axis is compared with a list holding just the default shape. A sweep over the
  // default and one other size therefore writes both, while a sweep over the default alone writes
  // no key.
  if (plan.Sizes != std::vector<LandShape>{LandShape{}}) {
    Fact::List sizes;
    for (const LandShape size : plan.Sizes) {
      sizes.emplace_back(SizeFact(size));
    }
    runs.Set(RunsKey::Sizes, std::move(sizes));
  }
  if (plan.ASurvivesWith != std::vector<int>{RuleFamily{}.ASurvivesWith}) {
    runs.Set(RunsKey::ASurvivesWith, Wholes(plan.ASurvivesWith));
  }
  if (plan.BDiesWith != std::vector<int>{RuleFamily{}.BDiesWith}) {
    runs.Set(RunsKey::BDiesWith, Wholes(plan.BDiesWith));
  }
}

// A run's, likewise.
void AddLand(Fact& runs, const RunPlan& plan) {
  if (plan.Shape != LandShape{}) {
    runs.Set(RunsKey::Size, SizeFact(plan.Shape));
  }
  if (plan.Rule.ASurvivesWith != RuleFamily{}.ASurvivesWith) {
    runs.Set(RunsKey::ASurvivesWith, plan.Rule.ASurvivesWith);
  }
  if (plan.Rule.BDiesWith != RuleFamily{}.BDiesWith) {
    runs.Set(RunsKey::BDiesWith, plan.Rule.BDiesWith);
  }
}

void AddMeasures(Fact& runs, MeasureSet measures) {
  // An empty set writes no key at all, rather than an empty list.
  if (!measures.Any()) {
    return;
  }
  Fact::List names;
  // Walking the table of names, not the set, gives the names in the table's order, so the same
  // measures read the same however they were asked for.
  for (const MeasureName& measure : MeasureNames) {
    if (measures.Has(measure.Kind)) {
      names.emplace_back(measure.Name);
    }
  }
  runs.Set(RunsKey::Measures, std::move(names));
}

}  // namespace

Fact StartFacts(const RunStart& plan) {
  Fact start = Fact::Object();
  start.Set(StartKey::Land, plan.StartFile);
  // A saved land and a set-up exclude each other here: the first writes its facts and no set-up
  // name, the second its name and no land facts.
  if (plan.Start) {
    const RunState& saved = *plan.Start;
    start.Set(StartKey::LandFacts,
              Fact::Members{
                  {StartKey::Generation, saved.Generation},
                  {StartKey::GroupA, saved.TheLand.PopulationA},
                  {StartKey::GroupB, saved.TheLand.PopulationB},
                  // Text: the state is 64 bits, more than JSON's numbers
                  // hold exactly.
                  {StartKey::RandomState, std::to_string(saved.Random.State)},
                  {StartKey::BirthThreshold, saved.TheLand.BirthThreshold}});
  } else {
    start.Set(StartKey::Setup, NameOf(plan.Setup));
  }
  Fact::List clicks;
  for (const CellClick& click : plan.Clicks) {
    clicks.emplace_back(Fact::List{click.X, click.Y});
  }
  // Set even when there were no clicks, as an empty list.
  start.Set(StartKey::Clicks, std::move(clicks));
  return start;
}

const char* SeedUse(const RunStart& plan) {
  return SeedsTheSetup(plan) ? "the random set-up"
                             : "the random source after the start";
}

Fact SweepFacts(const SweepPlan& plan) {
  Fact runs = Fact::Object();
  runs.Set(RunsKey::Start, StartFacts(plan.Start));
  runs.Set(RunsKey::Sliders, Wholes(plan.Sliders));
  // Paired percentages belong together by index, so both vectors must have one length. A = 10, 30
  // with B = 20, 40 is written as [10, 20] and [30, 40], two mixes; written as separate axes the
  // same numbers would mean four.
  if (plan.PairedMix) {
    Fact::List mixes;
    for (std::size_t i = 0; i < plan.APercents.size(); ++i) {
      mixes.emplace_back(Fact::List{plan.APercents[i], plan.BPercents[i]});
    }
    runs.Set(RunsKey::Mixes, std::move(mixes));
  } else if (!plan.APercents.empty()) {
    runs.Set(RunsKey::APercents, Wholes(plan.APercents));
    runs.Set(RunsKey::BPercents, Wholes(plan.BPercents));
  }
  AddLandAxes(runs, plan);
  runs.Set(RunsKey::Seeds, SeedsText(plan));
  if (Seeded(plan)) {
    runs.Set(RunsKey::SeedFor, SeedUse(plan.Start));
  }
  runs.Set(RunsKey::Generations, plan.Generations);
  // A log design by its rule, a list by its generations.
  if (plan.PerDecade > 0) {
    // A log design also has its generations in StepAt, but only the rule is written: 5 points per
    // decade gives "log:5" and no list.
    runs.Set(RunsKey::Every, "log:" + std::to_string(plan.PerDecade));
  } else {
    runs.Set(RunsKey::Every, plan.Every);
    if (!plan.StepAt.empty()) {
      Fact::List at;
      for (const std::int64_t generation : plan.StepAt) {
        at.emplace_back(generation);
      }
      runs.Set(RunsKey::At, std::move(at));
    }
  }
  runs.Set(RunsKey::Runs, RunCount(plan));
  AddMeasures(runs, plan.Measures);
  if (plan.Part) {
    runs.Set(RunsKey::Shard,
             Fact::Members{{RunsKey::ShardPart, plan.Part->Index},
                           {RunsKey::ShardParts, plan.Part->Count}});
  }
  return runs;
}

Fact RunFacts(const RunPlan& plan, MeasureSet measures) {
  Fact runs = Fact::Object();
  runs.Set(RunsKey::Start, StartFacts(plan));
  if (Seeded(plan)) {
    runs.Set(RunsKey::Seed, plan.Seed);
    runs.Set(RunsKey::SeedFor, SeedUse(plan));
  }
  // The random set-up takes a seed too but has no percentages, so the kind is tested as well.
  if (SeedsTheSetup(plan) && plan.Setup == SetupKind::Mix) {
    runs.Set(RunsKey::APercent, plan.APercent);
    runs.Set(RunsKey::BPercent, plan.BPercent);
  }
  runs.Set(RunsKey::Slider, plan.Slider);
  AddLand(runs, plan);
  runs.Set(RunsKey::Generations, plan.Generations);
  AddMeasures(runs, measures);
  return runs;
}
