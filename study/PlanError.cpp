/*
 * Builds the error for each way a sweep plan can be refused. A builder pairs a field with a
 * PlanProblem and words the message through Said, which puts FieldName's word for the field in
 * front. The values a message is about are also copied into the error's members, so a caller can
 * read them without parsing the text; what Value and Other hold depends on the problem. Problems
 * without values go through Refused, worded by ProblemText. Nothing is checked or thrown here: the
 * arguments are taken as already found wrong.
 */
#include "PlanError.h"

#include "SweepPlan.h"

namespace {

// The field's name is made a std::string first, as two plain character pointers cannot be joined
// with +.
std::string Said(PlanField field, const std::string& problem) {
  return std::string(FieldName(field)) + ": " + problem;
}

// The engine's words for the problems that name no value.
const char* ProblemText(PlanProblem problem) {
  switch (problem) {
    case PlanProblem::Empty:
      return "empty: at least one value is needed";
    case PlanProblem::ZeroStep:
      return "a span's step is zero";
    case PlanProblem::LandWithSetup:
      return "a saved land is started from in place of a set-up";
    case PlanProblem::MixWithoutMixSetup:
      return "the mix's percentages go with the mix set-up only";
    case PlanProblem::MixSetupWithoutMix:
      return "the mix set-up needs both groups' percentages";
    case PlanProblem::MixWithoutSeed:
      return "the mix set-up takes a seed (not a pressed time) for its "
             "draws";
    case PlanProblem::RandomWithoutSeed:
      return "the random set-up takes a seed or a pressed time";
    case PlanProblem::SeedAndPressed:
      return "the random set-up takes a seed or a pressed time, not both";
    case PlanProblem::PressedWithoutRandom:
      return "a pressed time goes with the random set-up only";
    case PlanProblem::StepsWithoutEvery:
      return "step rows need a step";
    case PlanProblem::EveryWithoutSteps:
      return "a step goes with step rows only";
    case PlanProblem::MeasuresWithoutEvery:
      return "measures go with step rows, which need a step";
    case PlanProblem::AtWithEvery:
      return "the step rows' generations are listed or stepped, not both";
    case PlanProblem::MixesWithAxes:
      return "the mix is given as pairs or as two axes, not both";
    // Reached when a problem worked out with values, such as OutOfRange, is passed to Refused.
    // With a default here the compiler does not warn of an enumerator that has no case.
    default:
      return "refused";
  }
}

}  // namespace

// Returns string literals, so the pointer stays valid for the whole run. There is no default,
// which lets the compiler warn when a new field has no name.
const char* FieldName(PlanField field) {
  switch (field) {
    case PlanField::Land:
      return "land";
    case PlanField::Setup:
      return "setup";
    case PlanField::Click:
      return "click";
    case PlanField::APercents:
      return "a_percents";
    case PlanField::BPercents:
      return "b_percents";
    case PlanField::Slider:
      return "slider";
    case PlanField::Sliders:
      return "sliders";
    case PlanField::Seed:
      return "seed";
    case PlanField::Seeds:
      return "seeds";
    case PlanField::Pressed:
      return "pressed";
    case PlanField::Generations:
      return "generations";
    case PlanField::Every:
      return "every";
    case PlanField::Steps:
      return "steps";
    case PlanField::Jobs:
      return "jobs";
    case PlanField::Shard:
      return "shard";
    case PlanField::Measures:
      return "measures";
    case PlanField::Size:
      return "size";
    case PlanField::Sizes:
      return "sizes";
    case PlanField::ASurvivesWith:
      return "a_survives_with";
    case PlanField::BDiesWith:
      return "b_dies_with";
    case PlanField::At:
      return "at";
    case PlanField::Mixes:
      return "mixes";
  }
  // Reached only by a value that is none of the fields listed above.
  return "";
}

// Both bounds belong to the range: APercents with 120, 0 and 100 reads "a_percents: 120 is not in
// 0..100".
PlanError OutOfRange(PlanField field, std::int64_t value, std::int64_t least,
                     std::int64_t most) {
  PlanError error(
      field, PlanProblem::OutOfRange,
      Said(field, std::to_string(value) + " is not in " +
                      std::to_string(least) + ".." + std::to_string(most)));
  error.Value = value;
  error.Least = least;
  error.Most = most;
  return error;
}

PlanError GivenTwice(PlanField field, std::int64_t value) {
  PlanError error(field, PlanProblem::GivenTwice,
                  Said(field, std::to_string(value) + " is given twice"));
  error.Value = value;
  return error;
}

// Sets no values on the error, so a problem that has some needs its own builder below or above.
PlanError Refused(PlanField field, PlanProblem problem) {
  return {field, problem, Said(field, ProblemText(problem))};
}

PlanError EmptySpan(std::int64_t first, std::int64_t last, std::int64_t step) {
  PlanError error(PlanField::Seeds, PlanProblem::EmptySpan,
                  Said(PlanField::Seeds,
                       SeedSpanText(first, last, step) + " is an empty span"));
  // Value and Other are the span's two ends as given, not a range allowed; OffStep fills them the
  // same way.
  error.Value = first;
  error.Other = last;
  error.Step = step;
  return error;
}

// From 1 by steps of 4 come 1, 5 and 9, so a last of 10 is off the step. The message names last
// before first, while Value still holds first.
PlanError OffStep(std::int64_t first, std::int64_t last, std::int64_t step) {
  PlanError error(
      PlanField::Seeds, PlanProblem::OffStep,
      Said(PlanField::Seeds, std::to_string(last) + " is not reached from " +
                                 std::to_string(first) + " by steps of " +
                                 std::to_string(step)));
  error.Value = first;
  error.Other = last;
  error.Step = step;
  return error;
}

// The sum appears in the text alone: 70 and 40 read "70 and 40 make 110 %", with 70 kept in Value
// and 40 in Other.
PlanError MixOverWhole(std::int64_t a, std::int64_t b, PlanField field) {
  PlanError error(
      field, PlanProblem::MixOverWhole,
      Said(field, std::to_string(a) + " and " + std::to_string(b) + " make " +
                      std::to_string(a + b) +
                      " %: a cell's chances add up to at most 100"));
  error.Value = a;
  error.Other = b;
  return error;
}

// Value is the generation refused and Other the one listed before it; the wording also fits two
// equal ones.
PlanError NotAscending(std::int64_t generation, std::int64_t before) {
  PlanError error(
      PlanField::At, PlanProblem::NotAscending,
      Said(PlanField::At, std::to_string(generation) + " is not after " +
                              std::to_string(before)));
  error.Value = generation;
  error.Other = before;
  return error;
}

PlanError PairGivenTwice(std::int64_t a, std::int64_t b) {
  PlanError error(
      PlanField::Mixes, PlanProblem::PairGivenTwice,
      Said(PlanField::Mixes,
           std::to_string(a) + "/" + std::to_string(b) + " is given twice"));
  error.Value = a;
  error.Other = b;
  return error;
}

// Filed under Seeds, the field lacking values, while Setup tells which set-up asked for them.
PlanError SeedsRequired(SetupKind setup) {
  PlanError error(PlanField::Seeds, PlanProblem::SeedsRequired,
                  Said(PlanField::Seeds, std::string("the ") + NameOf(setup) +
                                             " set-up needs at least one"));
  error.Setup = setup;
  return error;
}

PlanError SizeGivenTwice(std::int64_t width, std::int64_t height) {
  PlanError error(
      PlanField::Sizes, PlanProblem::SizeGivenTwice,
      Said(PlanField::Sizes, std::to_string(width) + " x " +
                                 std::to_string(height) + " is given twice"));
  error.Value = width;
  error.Other = height;
  return error;
}

// Value and Other hold the saved land's width and height, not the size asked for; the caller picks
// the field to blame.
PlanError OtherLandSize(PlanField field, std::int64_t width,
                        std::int64_t height) {
  PlanError error(field, PlanProblem::OtherLandSize,
                  Said(field, "the saved land is " + std::to_string(width) +
                                  " x " + std::to_string(height)));
  error.Value = width;
  error.Other = height;
  return error;
}

PlanError NoThread(const std::string& systemText) {
  PlanError error(
      PlanField::Jobs, PlanProblem::NoThread,
      Said(PlanField::Jobs, "cannot start a thread: " + systemText));
  // The system's words are kept alone here, without the field's name and the phrase the message
  // puts before them.
  error.SystemText = systemText;
  return error;
}
