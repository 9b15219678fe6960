#include "PlanSpec.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace {

std::int64_t InRange(PlanField field, std::int64_t value, std::int64_t least,
                     std::int64_t most) {
  if (value < least || value > most) {
    throw OutOfRange(field, value, least, most);
  }
  return value;
}

// One axis of a sweep's design: each value in 0..most, given once.
std::vector<int> Axis(PlanField field, const std::vector<std::int64_t>& values,
                      std::int64_t most) {
  if (values.empty()) {
    throw Refused(field, PlanProblem::Empty);
  }
  std::vector<int> axis;
  for (const std::int64_t value : values) {
    InRange(field, value, 0, most);
    if (std::find(axis.begin(), axis.end(), value) != axis.end()) {
      throw GivenTwice(field, value);
    }
    axis.push_back(static_cast<int>(value));
  }
  return axis;
}

RunStart StartOf(const StartSpec& spec, SetupKind defaultSetup) {
  if (spec.Land && spec.Setup) {
    throw Refused(PlanField::Setup, PlanProblem::LandWithSetup);
  }
  RunStart start;
  if (spec.Land) {
    start.Start = spec.Land->State;
    start.StartFile = spec.Land->File;
    start.StartBytes = spec.Land->Bytes;
  } else {
    start.Setup = spec.Setup.value_or(defaultSetup);
  }
  return start;
}

// The lands' sizes: those given, each once and within the bounds, or the
// saved land's own (the only one it takes), or the window's.
std::vector<LandShape> SizesOf(
    const RunStart& start, PlanField field,
    const std::optional<std::vector<SizeSpec>>& given) {
  const std::optional<LandShape> saved =
      start.Start ? std::optional(start.Start->TheLand.Shape()) : std::nullopt;
  if (!given) {
    return {saved.value_or(LandShape{})};
  }
  if (given->empty()) {
    throw Refused(field, PlanProblem::Empty);
  }
  std::vector<LandShape> sizes;
  for (const SizeSpec& size : *given) {
    const LandShape shape{
        .Width =
            static_cast<int>(InRange(field, size.Width, LeastSide, MostSide)),
        .Height =
            static_cast<int>(InRange(field, size.Height, LeastSide, MostSide))};
    if (saved && shape != *saved) {
      throw OtherLandSize(field, saved->Width, saved->Height);
    }
    if (std::find(sizes.begin(), sizes.end(), shape) != sizes.end()) {
      throw SizeGivenTwice(shape.Width, shape.Height);
    }
    sizes.push_back(shape);
  }
  return sizes;
}

// The clicks, each inside every land of `sizes`.
std::vector<CellClick> ClicksOf(const StartSpec& spec,
                                const std::vector<LandShape>& sizes) {
  int width = MostLandSide;
  int height = MostLandSide;
  for (const LandShape size : sizes) {
    width = std::min(width, size.Width);
    height = std::min(height, size.Height);
  }
  std::vector<CellClick> clicks;
  for (const ClickSpec& click : spec.Clicks) {
    clicks.push_back(
        {static_cast<int>(InRange(PlanField::Click, click.X, 0, width - 1)),
         static_cast<int>(InRange(PlanField::Click, click.Y, 0, height - 1))});
  }
  return clicks;
}

// The rule's thresholds of one kind: those given, or the saved land's own,
// or the window's.
std::vector<int> ThresholdsOf(
    PlanField field, const std::optional<std::vector<std::int64_t>>& given,
    int own) {
  return given ? Axis(field, *given, MostThreshold) : std::vector<int>{own};
}

RuleFamily OwnRule(const RunStart& start) {
  return start.Start ? start.Start->TheLand.Rule : RuleFamily{};
}

// The mix's axes (one value each for a run), checked against the start:
// empty without the mix set-up.
struct Mixes {
  std::vector<int> A;
  std::vector<int> B;
};
Mixes MixesOf(const RunStart& start,
              const std::optional<std::vector<std::int64_t>>& a,
              const std::optional<std::vector<std::int64_t>>& b) {
  if (start.Setup != SetupKind::Mix || start.Start) {
    if (a || b) {
      throw Refused(a ? PlanField::APercents : PlanField::BPercents,
                    PlanProblem::MixWithoutMixSetup);
    }
    return {};
  }
  if (!a || !b) {
    throw Refused(a ? PlanField::BPercents : PlanField::APercents,
                  PlanProblem::MixSetupWithoutMix);
  }
  Mixes mixes{Axis(PlanField::APercents, *a, MostPercent),
              Axis(PlanField::BPercents, *b, MostPercent)};
  for (const int aPercent : mixes.A) {
    for (const int bPercent : mixes.B) {
      if (aPercent + bPercent > MostPercent) {
        throw MixOverWhole(aPercent, bPercent);
      }
    }
  }
  return mixes;
}

template <typename Value>
std::optional<std::vector<Value>> SentenceList(
    const std::optional<Value>& value) {
  if (!value) {
    return std::nullopt;
  }
  return std::vector<Value>{*value};
}

std::uint32_t SeedIn(PlanField field, std::int64_t seed) {
  return static_cast<std::uint32_t>(InRange(field, seed, 0, MostSeed));
}

// The processors this process may run on (taskset, cgroups and batch
// schedulers narrow them), at least one.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1, CPU_COUNT(&set));
  }
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

}  // namespace

RunPlan RunPlanOf(const RunSpec& spec) {
  RunPlan plan;
  static_cast<RunStart&>(plan) = StartOf(spec.Start, SetupKind::Empty);
  plan.Shape = SizesOf(plan, PlanField::Size, SentenceList(spec.Size)).front();
  plan.Clicks = ClicksOf(spec.Start, {plan.Shape});
  const Mixes mixes =
      MixesOf(plan, SentenceList(spec.APercent), SentenceList(spec.BPercent));
  const bool seeded = spec.Seed.has_value();
  const bool pressed = spec.Pressed.has_value();
  if (!mixes.A.empty()) {
    if (pressed || !seeded) {
      throw Refused(PlanField::Seed, PlanProblem::MixWithoutSeed);
    }
    plan.APercent = mixes.A.front();
    plan.BPercent = mixes.B.front();
  }
  if (SeedsTheSetup(plan)) {
    if (seeded == pressed) {
      throw seeded ? Refused(PlanField::Pressed, PlanProblem::SeedAndPressed)
                   : Refused(PlanField::Seed, PlanProblem::RandomWithoutSeed);
    }
    plan.Seed = pressed ? SeedIn(PlanField::Pressed, *spec.Pressed)
                        : SeedIn(PlanField::Seed, *spec.Seed);
  } else if (pressed) {
    throw Refused(PlanField::Pressed, PlanProblem::PressedWithoutRandom);
  } else if (seeded) {
    // A replicate: the random source seeded anew right after the start.
    plan.Seed = SeedIn(PlanField::Seed, *spec.Seed);
    plan.Reseed = true;
  }
  // A saved land keeps its own birth threshold unless the slider is given.
  plan.Slider = spec.Slider
                    ? static_cast<int>(InRange(PlanField::Slider, *spec.Slider,
                                               0, MostSlider))
                : plan.Start ? BirthChances - plan.Start->TheLand.BirthThreshold
                             : 0;
  const RuleFamily own = OwnRule(plan);
  plan.Rule = {
      .ASurvivesWith =
          ThresholdsOf(PlanField::ASurvivesWith,
                       SentenceList(spec.ASurvivesWith), own.ASurvivesWith)
              .front(),
      .BDiesWith = ThresholdsOf(PlanField::BDiesWith,
                                SentenceList(spec.BDiesWith), own.BDiesWith)
                       .front()};
  plan.Generations = InRange(PlanField::Generations, spec.Generations, 0,
                             MostGenerationsAfter(FirstGeneration(plan)));
  return plan;
}

SweepPlan SweepPlanOf(const SweepSpec& spec) {
  SweepPlan plan;
  plan.Start = StartOf(spec.Start, SetupKind::Random);
  plan.Sizes = SizesOf(plan.Start, PlanField::Sizes, spec.Sizes);
  plan.Start.Clicks = ClicksOf(spec.Start, plan.Sizes);
  plan.Sliders = Axis(PlanField::Sliders, spec.Sliders, MostSlider);
  const Mixes mixes = MixesOf(plan.Start, spec.APercents, spec.BPercents);
  plan.APercents = mixes.A;
  plan.BPercents = mixes.B;
  const RuleFamily own = OwnRule(plan.Start);
  plan.ASurvivesWith = ThresholdsOf(PlanField::ASurvivesWith,
                                    spec.ASurvivesWith, own.ASurvivesWith);
  plan.BDiesWith =
      ThresholdsOf(PlanField::BDiesWith, spec.BDiesWith, own.BDiesWith);
  if (SeedsTheSetup(plan.Start) && !spec.Seeds) {
    throw SeedsRequired(plan.Start.Setup);
  }
  // With any other start the seeds make replicates of it.
  plan.Start.Reseed = !SeedsTheSetup(plan.Start) && spec.Seeds;
  if (spec.Seeds) {
    if (const auto* span = std::get_if<SeedSpan>(&*spec.Seeds)) {
      plan.FirstSeed = SeedIn(PlanField::Seeds, span->First);
      plan.LastSeed = SeedIn(PlanField::Seeds, span->Last);
      if (span->Step == 0) {
        throw Refused(PlanField::Seeds, PlanProblem::ZeroStep);
      }
      if (span->Step > 0 ? span->First > span->Last
                         : span->First < span->Last) {
        throw EmptySpan(span->First, span->Last, span->Step);
      }
      // Both ends are 32-bit, so their distance fits.
      if ((span->Last - span->First) % span->Step != 0) {
        throw OffStep(span->First, span->Last, span->Step);
      }
      // One seed is the same span whatever its step.
      plan.SeedStep = span->First == span->Last ? 1 : span->Step;
    } else {
      const auto& list = std::get<std::vector<std::int64_t>>(*spec.Seeds);
      if (list.empty()) {
        throw Refused(PlanField::Seeds, PlanProblem::Empty);
      }
      for (const std::int64_t seed : list) {
        plan.SeedList.push_back(SeedIn(PlanField::Seeds, seed));
      }
    }
  }
  plan.Generations = InRange(PlanField::Generations, spec.Generations, 0,
                             MostGenerationsAfter(FirstGeneration(plan.Start)));
  plan.Jobs = spec.Jobs ? static_cast<int>(InRange(PlanField::Jobs, *spec.Jobs,
                                                   LeastJobs, MostJobs))
                        : UsableProcessors();
  if (spec.Every.has_value() != spec.Steps) {
    throw Refused(PlanField::Every, spec.Steps
                                        ? PlanProblem::StepsWithoutEvery
                                        : PlanProblem::EveryWithoutSteps);
  }
  if (spec.Measures.Any() && !spec.Every) {
    throw Refused(PlanField::Measures, PlanProblem::MeasuresWithoutEvery);
  }
  plan.Measures = spec.Measures;
  if (spec.Every) {
    plan.Every =
        InRange(PlanField::Every, *spec.Every, LeastEvery, MostGenerations);
  }
  if (spec.Part) {
    const std::int64_t count =
        InRange(PlanField::Shard, spec.Part->Count, 1, MostShards);
    plan.Part = Shard{
        .Index = InRange(PlanField::Shard, spec.Part->Index, 0, count - 1),
        .Count = count};
  }
  return plan;
}
