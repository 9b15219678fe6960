/*
 * Turns a front end's requested values into plans, throwing at the first value or combination that
 * does not hold, so a caller never gets half a plan. The order of steps matters: the start decides
 * which sizes are allowed, the sizes bound the clicks, and the start also supplies the default
 * thresholds and the limit on generations. RunPlanOf and SweepPlanOf share the same helpers; a run
 * passes its single values as lists of one and takes the front of the result.
 */
#include "PlanSpec.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "StepDesign.h"

namespace {

// Hands the value back so that a check can sit inside a cast or an assignment. Callers narrow only
// the returned value, so a number too big for the target type is refused before it could wrap.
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
    // The search runs over the values accepted so far, which keeps the axis in the order given;
    // sorting to find duplicates would lose that order.
    if (std::find(axis.begin(), axis.end(), value) != axis.end()) {
      throw GivenTwice(field, value);
    }
    axis.push_back(static_cast<int>(value));
  }
  return axis;
}

// Leaves the clicks empty, since they can only be checked once the sizes are known. With a saved
// land, Setup keeps its default value, so code that asks about the set-up must look at Start as
// well.
RunStart StartOf(const StartSpec& wanted, SetupKind defaultSetup) {
  if (wanted.Land && wanted.Setup) {
    throw Refused(PlanField::Setup, PlanProblem::LandWithSetup);
  }
  RunStart start;
  if (wanted.Land) {
    start.Start = wanted.Land->State;
    start.StartFile = wanted.Land->File;
    start.StartBytes = wanted.Land->Bytes;
  } else {
    start.Setup = wanted.Setup.value_or(defaultSetup);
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
    // Without a given size the result still holds one shape, so the list is never empty and
    // RunPlanOf may take its front.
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
    // With a saved land just one size can pass: another shape is refused here, and the same shape
    // a second time by the search below.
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
std::vector<CellClick> ClicksOf(const StartSpec& wanted,
                                const std::vector<LandShape>& sizes) {
  int width = MostLandSide;
  int height = MostLandSide;
  // The smallest width and the smallest height are found separately and may come from different
  // lands. Sizes 100 x 40 and 60 x 80 allow X in 0..59 and Y in 0..39, which lies inside both.
  for (const LandShape size : sizes) {
    width = std::min(width, size.Width);
    height = std::min(height, size.Height);
  }
  std::vector<CellClick> clicks;
  for (const ClickSpec& click : wanted.Clicks) {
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
  // A threshold that was not given becomes an axis of one value, so callers can rely on at least
  // one entry.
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
using MixPairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The mix's pairs as two axes of one length, A's i-th with B's i-th.
Mixes PairsOf(const MixPairs& pairs) {
  if (pairs.empty()) {
    throw Refused(PlanField::Mixes, PlanProblem::Empty);
  }
  Mixes mixes;
  for (const auto& [a, b] : pairs) {
    InRange(PlanField::Mixes, a, 0, MostPercent);
    InRange(PlanField::Mixes, b, 0, MostPercent);
    // Both values are already within 0..MostPercent, so the sum cannot overflow.
    if (a + b > MostPercent) {
      throw MixOverWhole(a, b, PlanField::Mixes);
    }
    // Only the whole pair must be new: 10/20 and 10/30 may stand together although 10 comes twice,
    // which Axis would refuse.
    for (std::size_t i = 0; i < mixes.A.size(); ++i) {
      if (mixes.A[i] == a && mixes.B[i] == b) {
        throw PairGivenTwice(a, b);
      }
    }
    mixes.A.push_back(static_cast<int>(a));
    mixes.B.push_back(static_cast<int>(b));
  }
  return mixes;
}

Mixes MixesOf(const RunStart& start,
              const std::optional<std::vector<std::int64_t>>& a,
              const std::optional<std::vector<std::int64_t>>& b,
              const std::optional<MixPairs>& pairs = std::nullopt) {
  if (pairs && (a || b)) {
    throw Refused(PlanField::Mixes, PlanProblem::MixesWithAxes);
  }
  // The saved land is tested too, because Setup says nothing about the start when there is one.
  // Past this block the start is the mix set-up.
  if (start.Setup != SetupKind::Mix || start.Start) {
    if (a || b || pairs) {
      throw Refused(pairs ? PlanField::Mixes
                    : a   ? PlanField::APercents
                          : PlanField::BPercents,
                    PlanProblem::MixWithoutMixSetup);
    }
    return {};
  }
  if (pairs) {
    return PairsOf(*pairs);
  }
  if (!a || !b) {
    // With both missing, group A's percentages are the ones named.
    throw Refused(a ? PlanField::BPercents : PlanField::APercents,
                  PlanProblem::MixSetupWithoutMix);
  }
  Mixes mixes{Axis(PlanField::APercents, *a, MostPercent),
              Axis(PlanField::BPercents, *b, MostPercent)};
  // The axes are crossed, so every combination must fit, not just values at the same index. A =
  // 10, 60 with B = 20, 50 is refused for 60 + 50 = 110, although the other three fit.
  for (const int aPercent : mixes.A) {
    for (const int bPercent : mixes.B) {
      if (aPercent + bPercent > MostPercent) {
        throw MixOverWhole(aPercent, bPercent);
      }
    }
  }
  return mixes;
}

// Lifts a run's single optional value into the optional list that a sweep's checks take. No value
// stays no value, which keeps "not given" apart from "given but empty".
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
  // The affinity mask counts only the processors allowed to this process. If the call fails, for
  // instance because the system's mask is larger than cpu_set_t, the hardware count is used; that
  // may be 0 when unknown, hence the floor of one.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1, CPU_COUNT(&set));
  }
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

}  // namespace

RunPlan RunPlanOf(const RunSpec& wanted) {
  RunPlan plan;
  // Assigns only the RunStart part of the plan; the run's other fields keep their defaults until
  // they are set below.
  static_cast<RunStart&>(plan) = StartOf(wanted.Start, SetupKind::Empty);
  plan.Shape =
      SizesOf(plan, PlanField::Size, SentenceList(wanted.Size)).front();
  plan.Clicks = ClicksOf(wanted.Start, {plan.Shape});
  const Mixes mixes = MixesOf(plan, SentenceList(wanted.APercent),
                              SentenceList(wanted.BPercent));
  const bool seeded = wanted.Seed.has_value();
  const bool pressed = wanted.Pressed.has_value();
  // The percentages are non-empty only for the mix set-up. Once this block has passed, a mix has a
  // seed and no pressed time, so the check for seeded set-ups below cannot refuse it with a
  // message meant for the random one.
  if (!mixes.A.empty()) {
    if (pressed || !seeded) {
      throw Refused(PlanField::Seed, PlanProblem::MixWithoutSeed);
    }
    plan.APercent = mixes.A.front();
    plan.BPercent = mixes.B.front();
  }
  if (SeedsTheSetup(plan)) {
    // Equal flags mean both or neither were given, and exactly one is needed; the seed's own flag
    // then tells which of the two it was.
    if (seeded == pressed) {
      throw seeded ? Refused(PlanField::Pressed, PlanProblem::SeedAndPressed)
                   : Refused(PlanField::Seed, PlanProblem::RandomWithoutSeed);
    }
    // A pressed time ends up in the same Seed field; only the field named by a range error
    // differs.
    plan.Seed = pressed ? SeedIn(PlanField::Pressed, *wanted.Pressed)
                        : SeedIn(PlanField::Seed, *wanted.Seed);
  } else if (pressed) {
    throw Refused(PlanField::Pressed, PlanProblem::PressedWithoutRandom);
  } else if (seeded) {
    // A replicate: the random source seeded anew right after the start.
    plan.Seed = SeedIn(PlanField::Seed, *wanted.Seed);
    plan.Reseed = true;
  }
  // A saved land keeps its own birth threshold unless the slider is given.
  plan.Slider = wanted.Slider
                    ? static_cast<int>(InRange(PlanField::Slider,
                                               *wanted.Slider, 0, MostSlider))
                : plan.Start ? BirthChances - plan.Start->TheLand.BirthThreshold
                             : 0;
  const RuleFamily own = OwnRule(plan);
  plan.Rule = {
      .ASurvivesWith =
          ThresholdsOf(PlanField::ASurvivesWith,
                       SentenceList(wanted.ASurvivesWith), own.ASurvivesWith)
              .front(),
      .BDiesWith = ThresholdsOf(PlanField::BDiesWith,
                                SentenceList(wanted.BDiesWith), own.BDiesWith)
                       .front()};
  // The limit depends on the generation the start begins at, so the start must be in place before
  // this line.
  plan.Generations = InRange(PlanField::Generations, wanted.Generations, 0,
                             MostGenerationsAfter(FirstGeneration(plan)));
  return plan;
}

SweepPlan SweepPlanOf(const SweepSpec& wanted) {
  SweepPlan plan;
  plan.Start = StartOf(wanted.Start, SetupKind::Random);
  plan.Sizes = SizesOf(plan.Start, PlanField::Sizes, wanted.Sizes);
  plan.Start.Clicks = ClicksOf(wanted.Start, plan.Sizes);
  plan.Sliders = Axis(PlanField::Sliders, wanted.Sliders, MostSlider);
  const Mixes mixes =
      MixesOf(plan.Start, wanted.APercents, wanted.BPercents, wanted.Mixes);
  plan.APercents = mixes.A;
  plan.BPercents = mixes.B;
  // Tells readers of the plan to match the two vectors by index instead of crossing them. MixesOf
  // has already refused pairs that are empty or come without the mix set-up.
  plan.PairedMix = wanted.Mixes.has_value();
  const RuleFamily own = OwnRule(plan.Start);
  plan.ASurvivesWith = ThresholdsOf(PlanField::ASurvivesWith,
                                    wanted.ASurvivesWith, own.ASurvivesWith);
  plan.BDiesWith =
      ThresholdsOf(PlanField::BDiesWith, wanted.BDiesWith, own.BDiesWith);
  if (SeedsTheSetup(plan.Start) && !wanted.Seeds) {
    throw SeedsRequired(plan.Start.Setup);
  }
  // With any other start the seeds make replicates of it.
  plan.Start.Reseed = !SeedsTheSetup(plan.Start) && wanted.Seeds;
  if (wanted.Seeds) {
    if (const auto* span = std::get_if<SeedSpan>(&*wanted.Seeds)) {
      plan.FirstSeed = SeedIn(PlanField::Seeds, span->First);
      plan.LastSeed = SeedIn(PlanField::Seeds, span->Last);
      // Zero must be ruled out before the remainder below, which would divide by it.
      if (span->Step == 0) {
        throw Refused(PlanField::Seeds, PlanProblem::ZeroStep);
      }
      // The direction follows the sign of the step. From 10 to 4 by -3 passes and gives 10, 7, 4;
      // from 10 to 4 by 3 is an empty span, and from 1 to 10 by 4 is off step, as 9 leaves a
      // remainder of 1.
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
      const auto& list = std::get<std::vector<std::int64_t>>(*wanted.Seeds);
      if (list.empty()) {
        throw Refused(PlanField::Seeds, PlanProblem::Empty);
      }
      // Seeds keep the order of the list, and a repeated seed is not refused here.
      for (const std::int64_t seed : list) {
        plan.SeedList.push_back(SeedIn(PlanField::Seeds, seed));
      }
    }
  }
  plan.Generations = InRange(PlanField::Generations, wanted.Generations, 0,
                             MostGenerationsAfter(FirstGeneration(plan.Start)));
  plan.Jobs = wanted.Jobs
                  ? static_cast<int>(InRange(PlanField::Jobs, *wanted.Jobs,
                                             LeastJobs, MostJobs))
                  : UsableProcessors();
  // The step, the points per decade and the list are three ways to place step rows, and at most
  // one may be given. The list is tested first, so it is the field named whenever it is involved.
  if (wanted.At && (wanted.Every || wanted.PerDecade)) {
    throw Refused(PlanField::At, PlanProblem::AtWithEvery);
  }
  if (wanted.Every && wanted.PerDecade) {
    throw Refused(PlanField::Every, PlanProblem::AtWithEvery);
  }
  const bool stepped = wanted.Every || wanted.PerDecade || wanted.At;
  // Refuses both mismatches at once: rows wanted without a placement, and a placement without
  // rows. From here on the two flags agree.
  if (stepped != wanted.Steps) {
    throw Refused(wanted.At ? PlanField::At : PlanField::Every,
                  wanted.Steps ? PlanProblem::StepsWithoutEvery
                               : PlanProblem::EveryWithoutSteps);
  }
  if (wanted.Measures.Any() && !stepped) {
    throw Refused(PlanField::Measures, PlanProblem::MeasuresWithoutEvery);
  }
  plan.Measures = wanted.Measures;
  if (wanted.Every) {
    plan.Every =
        InRange(PlanField::Every, *wanted.Every, LeastEvery, MostGenerations);
  }
  if (wanted.PerDecade) {
    // The points per decade have no field of their own in PlanField, so a bad value is reported as
    // Every.
    plan.PerDecade = InRange(PlanField::Every, *wanted.PerDecade,
                             LeastPerDecade, MostPerDecade);
    // Needs plan.Generations, which was set and checked above; ListedSteps below relies on it in
    // the same way.
    plan.StepAt = LogGenerations(plan.PerDecade, plan.Generations);
  }
  if (wanted.At) {
    plan.StepAt = ListedSteps(*wanted.At, plan.Generations);
  }
  if (wanted.Part) {
    // The count is checked first because it sets the bound of the index: a count of 4 allows 0..3.
    const std::int64_t count =
        InRange(PlanField::Shard, wanted.Part->Count, 1, MostShards);
    plan.Part = Shard{
        .Index = InRange(PlanField::Shard, wanted.Part->Index, 0, count - 1),
        .Count = count};
  }
  return plan;
}
