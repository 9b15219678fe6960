#pragma once

#include <cstdint>
#include <string>

#include "InputError.h"
#include "RunPlan.h"

// A plan the engine refuses, said by what it is, not by how a front end
// spells it: the field at fault, the problem, and the values the problem
// names. The engine's own message (what()) names the field by the engine's
// words (FieldName); each front end catches PlanError and says it in its
// own: the lab by its options, Python by its parameters. As an InputError,
// it is caught where bad input is.

// The fields of RunSpec and SweepSpec (PlanSpec.h).
enum class PlanField {
  Land,           // the saved land to start from
  Setup,          // the set-up
  Click,          // a click's X or Y
  APercents,      // the mix's group A percentage(s)
  BPercents,      // the mix's group B percentage(s)
  Slider,         // a run's slider
  Sliders,        // a sweep's sliders
  Seed,           // a run's seed
  Seeds,          // a sweep's seeds
  Pressed,        // the second "Random People" was pressed
  Generations,    // the generations after the start
  Every,          // the step of the step rows
  Steps,          // the step rows (or their statistics) asked for
  Jobs,           // the worker threads
  Shard,          // the part of a sweep: its index or its count
  Measures,       // what the step rows measure
  Size,           // a run's land's size: its width or its height
  Sizes,          // a sweep's
  ASurvivesWith,  // the rule's threshold of group A (a run's or a sweep's)
  BDiesWith,      // and of group B
  At,             // the step rows' generations, listed
  Mixes,          // the mix's pairs of percentages
};

enum class PlanProblem {
  // Value is outside Least..Most.
  OutOfRange,
  // Value is given twice on one axis of a sweep's design (sliders, a mix's
  // percentages): its runs would be made twice over.
  GivenTwice,
  // A list given with no value (sliders, seeds, a mix's percentages).
  Empty,
  // A span of seeds Value..Other by Step with Other before Value in Step's
  // direction.
  EmptySpan,
  // A span of seeds by a step of zero.
  ZeroStep,
  // A span of seeds Value..Other whose Other is not reached from Value by
  // whole steps of Step.
  OffStep,
  // A saved land and a set-up both given (Field: Setup).
  LandWithSetup,
  // A mix's percentages given without the mix set-up (Field: APercents or
  // BPercents, the first given).
  MixWithoutMixSetup,
  // The mix set-up without both percentages (Field: the one missing).
  MixSetupWithoutMix,
  // Group A's Value and group B's Other percent add up to over 100 (Field:
  // APercents, or Mixes for a pair).
  MixOverWhole,
  // A run of the mix set-up without a seed, or with a pressed time (Field:
  // Seed).
  MixWithoutSeed,
  // A run of the random set-up with neither a seed nor a pressed time
  // (Field: Seed).
  RandomWithoutSeed,
  // A run of the random set-up with both a seed and a pressed time (Field:
  // Pressed).
  SeedAndPressed,
  // A pressed time with another start than the random set-up (Field:
  // Pressed).
  PressedWithoutRandom,
  // A sweep of a set-up that takes seeds (Setup: random or mix) without any
  // (Field: Seeds).
  SeedsRequired,
  // Step rows asked for without their step (Field: Every).
  StepsWithoutEvery,
  // A step without step rows to make (Field: Every).
  EveryWithoutSteps,
  // Measures asked for without step rows to carry them (Field: Measures).
  MeasuresWithoutEvery,
  // Both a list of step generations and a step (Field: At).
  AtWithEvery,
  // A listed step generation Value not after the one before it, Other
  // (Field: At).
  NotAscending,
  // The mix's pairs and its axes both given (Field: Mixes).
  MixesWithAxes,
  // The mix's pair Value/Other given twice (Field: Mixes).
  PairGivenTwice,
  // A size Value x Other given twice on a sweep's axis of sizes.
  SizeGivenTwice,
  // A size other than the saved land's own, Value x Other (Field: Size or
  // Sizes).
  OtherLandSize,
  // No worker thread could be started (Field: Jobs; SystemText says why).
  NoThread,
};

struct PlanError : InputError {
  PlanError(PlanField field, PlanProblem problem, const std::string& what)
      : InputError(what), Field(field), Problem(problem) {}

  PlanField Field;
  PlanProblem Problem;
  // The value at fault (OutOfRange, GivenTwice), the first of an empty span,
  // group A's percentage of MixOverWhole, a size's width.
  std::int64_t Value = 0;
  // The last of an empty span, group B's percentage of MixOverWhole, a
  // size's height.
  std::int64_t Other = 0;
  // The step of a span of seeds (EmptySpan, OffStep).
  std::int64_t Step = 1;
  // OutOfRange's bounds, inclusive.
  std::int64_t Least = 0;
  std::int64_t Most = 0;
  // SeedsRequired's set-up.
  SetupKind Setup = SetupKind::Empty;
  // NoThread's: the system's own words.
  std::string SystemText;
};

// The field by the engine's name for it ("sliders", "a_percents", ...).
const char* FieldName(PlanField field);

// The errors, each with its engine message.
PlanError OutOfRange(PlanField field, std::int64_t value, std::int64_t least,
                     std::int64_t most);
PlanError GivenTwice(PlanField field, std::int64_t value);
PlanError Refused(PlanField field, PlanProblem problem);
PlanError EmptySpan(std::int64_t first, std::int64_t last,
                    std::int64_t step = 1);
PlanError OffStep(std::int64_t first, std::int64_t last, std::int64_t step);
PlanError MixOverWhole(std::int64_t a, std::int64_t b,
                       PlanField field = PlanField::APercents);
PlanError NotAscending(std::int64_t generation, std::int64_t before);
PlanError PairGivenTwice(std::int64_t a, std::int64_t b);
PlanError SeedsRequired(SetupKind setup);
PlanError SizeGivenTwice(std::int64_t width, std::int64_t height);
// `field`: Size or Sizes; the saved land's size.
PlanError OtherLandSize(PlanField field, std::int64_t width,
                        std::int64_t height);
PlanError NoThread(const std::string& systemText);
