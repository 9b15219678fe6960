/*
 * Turns an engine's refusal of a plan into one line that speaks of command-line options instead of
 * engine fields. PlanMessage first makes text of the error's field, Value and Other, then picks
 * the sentence by Problem, and the problem decides what the two numbers stand for. OptionOf
 * supplies the option's spelling, so most sentences hold for whichever field was refused, while
 * some name their options outright. Neither switch has a default; both functions end in a fallback
 * return instead.
 */
#include "PlanMessages.h"

namespace {

// Singular and plural fields share an option, since one flag takes a single value for a run and a
// list for a sweep: Slider and Sliders both give --slider. Without a default label, a compiler
// that checks switches over enums can point out a new PlanField that has no option yet.
const char* OptionOf(PlanField field) {
  switch (field) {
    case PlanField::Land:
      return "--land";
    case PlanField::Setup:
      return "--setup";
    case PlanField::Click:
      return "--click";
    case PlanField::APercents:
      return "--a";
    case PlanField::BPercents:
      return "--b";
    case PlanField::Slider:
    case PlanField::Sliders:
      return "--slider";
    case PlanField::Seed:
      return "--seed";
    case PlanField::Seeds:
      return "--seeds";
    case PlanField::Pressed:
      return "--pressed";
    case PlanField::Generations:
      return "--generations";
    case PlanField::Every:
      return "--every";
    case PlanField::Steps:
      return "--steps";
    case PlanField::Jobs:
      return "--jobs";
    case PlanField::Shard:
      return "--shard";
    case PlanField::Measures:
      return "--measures";
    case PlanField::Size:
    case PlanField::Sizes:
      return "--size";
    case PlanField::ASurvivesWith:
      return "--a-survives-with";
    case PlanField::BDiesWith:
      return "--b-dies-with";
    case PlanField::At:
      return "--at";
    case PlanField::Mixes:
      return "--mix";
  }
  // An empty string, not a null pointer, because PlanMessage builds a std::string from the result.
  return "";
}

}  // namespace

std::string PlanMessage(const PlanError& error) {
  const std::string option = OptionOf(error.Field);
  const std::string value = std::to_string(error.Value);
  const std::string other = std::to_string(error.Other);
  switch (error.Problem) {
    case PlanProblem::OutOfRange:
      // Most is the last generation here, so 150 with a Most of 100 reads "--at: 150 is beyond
      // --generations 100".
      if (error.Field == PlanField::At) {
        return "--at: " + value + " is beyond --generations " +
               std::to_string(error.Most);
      }
      // With the field Slider, Value 12 and bounds 0 and 10 this says "--slider: '12' is not a
      // whole number in 0..10".
      return option + ": '" + value + "' is not a whole number in " +
             std::to_string(error.Least) + ".." + std::to_string(error.Most);
    case PlanProblem::GivenTwice:
      return option + ": " + value + " is given twice";
    case PlanProblem::Empty:
      return option + ": the value is empty";
    case PlanProblem::EmptySpan:
      // Value is where the span starts and Other where it ends: 5 and 3 are quoted as '5..3'.
      return option + ": '" + value + ".." + other + "' is an empty range";
    // The lab's spans have step 1; a plan made otherwise may say these.
    case PlanProblem::ZeroStep:
      return option + ": a span's step is zero";
    // Value is the start and Other the end: from 0 by steps of 3 the end 10 is missed, as 9 and 12
    // lie around it.
    case PlanProblem::OffStep:
      return option + ": '" + other + "' is not reached from '" + value +
             "' by steps of " + std::to_string(error.Step);
    case PlanProblem::LandWithSetup:
      return "--land starts from a saved land: it takes no --setup";
    case PlanProblem::MixWithoutMixSetup:
      // Compares text, not pointers, since option is a std::string; a field other than Mixes gets
      // the wording for --a and --b.
      return option == "--mix" ? "--mix gives the mix of --setup mix"
                               : "--a and --b give the mix of --setup mix";
    case PlanProblem::MixSetupWithoutMix:
      return "--setup mix needs --a and --b: each cell's chance in percent of "
             "group A and of group B";
    case PlanProblem::MixOverWhole:
      // Value is A's percentage and Other B's: 60 and 50 are written "60/50 makes 110 %" for a
      // pair of --mix, and as --a 60 and --b 50 otherwise.
      if (error.Field == PlanField::Mixes) {
        return "--mix: " + value + "/" + other + " makes " +
               std::to_string(error.Value + error.Other) +
               " %: a cell's chances add up to at most 100";
      }
      return "--a " + value + " and --b " + other + " make " +
             std::to_string(error.Value + error.Other) +
             " %: a cell's chances add up to at most 100";
    case PlanProblem::MixWithoutSeed:
      return "--setup mix takes --seed: the seed of its draws";
    // One problem is that neither was given, the other that both were; "exactly one" answers the
    // two alike.
    case PlanProblem::RandomWithoutSeed:
    case PlanProblem::SeedAndPressed:
      return "--setup random takes exactly one of --seed and --pressed";
    case PlanProblem::PressedWithoutRandom:
      return "--pressed is the time \"Random People\" was pressed: it goes "
             "with --setup random only (--seed N seeds any other start)";
    case PlanProblem::SeedsRequired:
      return std::string("--seeds is required with --setup ") +
             NameOf(error.Setup);
    case PlanProblem::StepsWithoutEvery:
      return "--steps, --stats, --correlation and --cluster-sizes need --every "
             "or --at";
    case PlanProblem::EveryWithoutSteps:
      return option +
             " goes with --steps, --stats, --correlation or --cluster-sizes";
    case PlanProblem::AtWithEvery:
      return "--at lists the step generations in place of --every: give "
             "one";
    case PlanProblem::NotAscending:
      // Value is the later entry of the list and Other the one before it: "20,10" gives "10 comes
      // after 20". A repeated generation is told the same way, hence "each once".
      return "--at: " + value + " comes after " + other +
             ": list the generations ascending, each once";
    case PlanProblem::MixesWithAxes:
      return "--mix gives the mix's pairs in place of --a and --b: give one";
    case PlanProblem::PairGivenTwice:
      return "--mix: " + value + "/" + other + " is given twice";
    case PlanProblem::MeasuresWithoutEvery:
      return "--measures goes with --steps or --stats";
    case PlanProblem::SizeGivenTwice:
      return option + ": " + value + "x" + other + " is given twice";
    case PlanProblem::OtherLandSize:
      return option + ": --land's saved land is " + value + "x" + other +
             ", the only size it runs at";
    case PlanProblem::NoThread:
      return "--jobs: cannot start a thread: " + error.SystemText;
  }
  // For a problem without a case above, the error's own text is better than none.
  return error.what();
}
