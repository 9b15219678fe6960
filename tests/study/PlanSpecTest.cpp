// The typed entrance: every field's range and every combination the engine
// refuses, each named by its field and problem; and the plans it makes.
#include "PlanSpec.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// A saved land at generation `generation`, with slider 4's threshold.
SavedLand SavedAt(std::int64_t generation) {
  RunPlan plan;
  plan.Slider = 4;
  // The file name is only carried along in the saved land; it reappears as the plan's StartFile.
  SavedLand land{.State = StartRun(plan), .File = "saved.rle"};
  // The count is set directly, without running any generations, so a late start costs nothing to
  // make.
  land.State.Generation = generation;
  return land;
}

// A saved land of another size than the window's, with its own rule.
SavedLand SavedOfShape() {
  RunPlan plan;
  // The sides differ, so that a width and a height taken for each other would show.
  plan.Shape = {.Width = 30, .Height = 20};
  plan.Rule = {.ASurvivesWith = 2, .BDiesWith = 5};
  return {.State = StartRun(plan), .File = "small.rle"};
}

// A spec the engine accepts as it stands. The refusals start from it and change only what they are
// about, so that the expected problem is the one met.
RunSpec RandomRun() {
  RunSpec wanted;
  wanted.Start.Setup = SetupKind::Random;
  wanted.Seed = 7;
  return wanted;
}

// Accepted as it stands: both percentages are given, their sum of 70 is within the whole, and
// there is a seed.
RunSpec MixRun() {
  RunSpec wanted;
  wanted.Start.Setup = SetupKind::Mix;
  wanted.APercent = 30;
  wanted.BPercent = 40;
  wanted.Seed = 7;
  return wanted;
}

// Gives only the seeds, three of them, and leaves the set-up and every axis at the spec's
// defaults.
SweepSpec RandomSweep() {
  SweepSpec wanted;
  wanted.Seeds = SeedSpan{.First = 1, .Last = 3};
  return wanted;
}

// Adds the mix to the random sweep's seeds: two A percentages by one B percentage, at most 30 + 20
// = 50 together.
SweepSpec MixSweep() {
  SweepSpec wanted = RandomSweep();
  wanted.Start.Setup = SetupKind::Mix;
  wanted.APercents = {{10, 30}};
  wanted.BPercents = {{20}};
  return wanted;
}

// Value and Other are the numbers the error must carry: the offending one, and a second where the
// problem is about two, such as the ends of a span or the sides of a size. Left out, they are 0
// and are still compared, so an error without numbers must hold zeros.
struct Refusal {
  const char* Name;
  std::function<void()> Make;  // makes a plan the engine refuses
  PlanField Field;
  PlanProblem Problem;
  std::int64_t Value = 0;
  std::int64_t Other = 0;
};

// Lets GoogleTest print a case by its name instead of its bytes; it is found through the namespace
// of Refusal.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.Name; }

// The highest generation a 64-bit count can hold, from which the limits on a late start are
// reckoned.
constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();

// Only wraps the steps. The spec is built, changed and handed to the engine when the test calls
// the result, inside its try block, so the exception is not thrown while the cases are being
// listed.
std::function<void()> Run(const std::function<void(RunSpec&)>& change,
                          RunSpec (*base)() = &RandomRun) {
  // Captured by value: the change usually refers to a temporary that is gone by the time the test
  // runs.
  return [change, base] {
    RunSpec wanted = base();
    change(wanted);
    // The plan itself is dropped, as the call is made for its exception.
    RunPlanOf(wanted);
  };
}

// The same for sweeps, ending in SweepPlanOf. Each call starts from a fresh base, so no case sees
// another's changes.
std::function<void()> Sweep(const std::function<void(SweepSpec&)>& change,
                            SweepSpec (*base)() = &RandomSweep) {
  return [change, base] {
    SweepSpec wanted = base();
    change(wanted);
    SweepPlanOf(wanted);
  };
}

using F = PlanField;
using P = PlanProblem;

class Refusals : public testing::TestWithParam<Refusal> {};

// Compares the error's parts rather than its whole text, so the wording may change as long as it
// begins with the field's name and holds no option. An exception of another type is not caught
// here, and GoogleTest reports it as a failure.
TEST_P(Refusals, NameTheFieldAndTheProblem) {
  const Refusal& c = GetParam();
  try {
    c.Make();
    // Reached only when Make returns normally; without it an accepted spec would pass the test
    // unnoticed.
    ADD_FAILURE() << "not refused";
  } catch (const PlanError& error) {
    EXPECT_EQ(error.Field, c.Field) << error.what();
    EXPECT_EQ(error.Problem, c.Problem) << error.what();
    EXPECT_EQ(error.Value, c.Value) << error.what();
    EXPECT_EQ(error.Other, c.Other) << error.what();
    // The engine's own words name the field by its name, never an option.
    EXPECT_EQ(std::string(error.what()).rfind(FieldName(c.Field), 0), 0U)
        << error.what();
    // Two dashes would mean that an option of the command line had found its way into the engine's
    // words.
    EXPECT_EQ(std::string(error.what()).find("--"), std::string::npos)
        << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Refusals,
    testing::Values(
        // Ranges, at both ends and past what 32 bits hold.
        Refusal{"ClickX", Run([](RunSpec& s) {
                  // The window's columns run from 0 to 99, so 100 is the first one outside.
                  s.Start.Clicks = {{100, 0}};
                }),
                F::Click, P::OutOfRange, 100},
        Refusal{"ClickY", Run([](RunSpec& s) {
                  s.Start.Clicks = {{0, -1}};
                }),
                F::Click, P::OutOfRange, -1},
        Refusal{"SliderAboveTen", Run([](RunSpec& s) { s.Slider = 11; }),
                F::Slider, P::OutOfRange, 11},
        Refusal{"SeedPast32Bits", Run([](RunSpec& s) { s.Seed = 4294967296; }),
                F::Seed, P::OutOfRange, 4294967296},
        Refusal{"NegativeSeed", Run([](RunSpec& s) { s.Seed = -1; }), F::Seed,
                P::OutOfRange, -1},
        Refusal{"PressedPast32Bits", Run([](RunSpec& s) {
                  // The seed goes first, because a seed together with a pressed time is a refusal
                  // of its own.
                  s.Seed.reset();
                  s.Pressed = 4294967296;
                }),
                F::Pressed, P::OutOfRange, 4294967296},
        Refusal{"NegativeGenerations",
                Run([](RunSpec& s) { s.Generations = -1; }), F::Generations,
                P::OutOfRange, -1},
        // The last generation must stay countable after a late start.
        Refusal{"GenerationsPastTheCountAfterALateStart", Run([](RunSpec& s) {
                  // Starts from an empty spec, as a saved land beside the random set-up is refused
                  // for another reason. Ten generations already run and Big - 9 more make Big + 1,
                  // one too many; Big - 10 is accepted further down.
                  s = RunSpec{};
                  s.Start.Land = SavedAt(10);
                  s.Generations = Big - 9;
                }),
                F::Generations, P::OutOfRange, Big - 9},
        Refusal{"APercentOverAHundred",
                Run([](RunSpec& s) { s.APercent = 101; }, &MixRun),
                F::APercents, P::OutOfRange, 101},
        Refusal{"BPercentBelowZero",
                Run([](RunSpec& s) { s.BPercent = -1; }, &MixRun), F::BPercents,
                P::OutOfRange, -1},
        Refusal{"SweepSliderAboveTen", Sweep([](SweepSpec& s) {
                  // The first slider is within range, so the error must carry the 11 and not
                  // simply the head of the list.
                  s.Sliders = {0, 11};
                }),
                F::Sliders, P::OutOfRange, 11},
        Refusal{"SeedSpanPast32Bits", Sweep([](SweepSpec& s) {
                  s.Seeds = SeedSpan{.First = 0, .Last = 4294967296};
                }),
                F::Seeds, P::OutOfRange, 4294967296},
        Refusal{"SeedListBelowZero", Sweep([](SweepSpec& s) {
                  s.Seeds = std::vector<std::int64_t>{3, -2};
                }),
                F::Seeds, P::OutOfRange, -2},
        Refusal{"NoJobs", Sweep([](SweepSpec& s) { s.Jobs = 0; }), F::Jobs,
                P::OutOfRange, 0},
        Refusal{"TooManyJobs", Sweep([](SweepSpec& s) { s.Jobs = 4097; }),
                F::Jobs, P::OutOfRange, 4097},
        Refusal{"EveryZero", Sweep([](SweepSpec& s) {
                  // Steps are asked for, so that the zero itself is refused and not an Every given
                  // without steps.
                  s.Steps = true;
                  s.Every = 0;
                }),
                F::Every, P::OutOfRange, 0},
        Refusal{"NoShards", Sweep([](SweepSpec& s) {
                  s.Part = Shard{.Index = 0, .Count = 0};
                }),
                F::Shard, P::OutOfRange, 0},
        Refusal{"ShardPastItsCount", Sweep([](SweepSpec& s) {
                  // Shards count from 0, so the last of four is 3.
                  s.Part = Shard{.Index = 4, .Count = 4};
                }),
                F::Shard, P::OutOfRange, 4},
        Refusal{"SideBelowThree", Run([](RunSpec& s) {
                  s.Size = SizeSpec{.Width = 2, .Height = 50};
                }),
                F::Size, P::OutOfRange, 2},
        Refusal{"SweptHeightPastTheMost", Sweep([](SweepSpec& s) {
                  // The first size is good and so is the second's width; only the height, one past
                  // 4096, is out.
                  s.Sizes = {{{.Width = 50, .Height = 50},
                              {.Width = 50, .Height = 4097}}};
                }),
                F::Sizes, P::OutOfRange, 4097},
        // A click lies inside the land, and inside every land of a sweep.
        Refusal{"ClickPastASmallLand", Run([](RunSpec& s) {
                  // Column 19 is the last of 20, while row 10 is the first past a height of 10, so
                  // the error carries the row.
                  s.Size = SizeSpec{.Width = 20, .Height = 10};
                  s.Start.Clicks = {{19, 10}};
                }),
                F::Click, P::OutOfRange, 10},
        Refusal{"ClickPastTheNarrowestLandOfASweep", Sweep([](SweepSpec& s) {
                  // Neither land holds the click: row 150 is past the first one's height, and
                  // column 30 is just past the second one's width. The expected value is the
                  // column.
                  s.Sizes = {{{.Width = 100, .Height = 100},
                              {.Width = 30, .Height = 200}}};
                  s.Start.Clicks = {{30, 150}};
                }),
                F::Click, P::OutOfRange, 30},
        Refusal{"ThresholdAboveNine",
                Run([](RunSpec& s) { s.ASurvivesWith = 10; }), F::ASurvivesWith,
                P::OutOfRange, 10},
        Refusal{"SweptThresholdBelowZero", Sweep([](SweepSpec& s) {
                  s.BDiesWith = {{3, -1}};
                }),
                F::BDiesWith, P::OutOfRange, -1},
        // Axes and lists.
        Refusal{"NoSizes",
                Sweep([](SweepSpec& s) { s.Sizes = std::vector<SizeSpec>{}; }),
                F::Sizes, P::Empty},
        Refusal{"ASizeTwice", Sweep([](SweepSpec& s) {
                  // A size is its two sides in order: 50 x 40 and 40 x 50 may stand together, and
                  // only the third entry repeats one.
                  s.Sizes = {{{.Width = 50, .Height = 40},
                              {.Width = 40, .Height = 50},
                              {.Width = 50, .Height = 40}}};
                }),
                F::Sizes, P::SizeGivenTwice, 50, 40},
        Refusal{"AThresholdTwice", Sweep([](SweepSpec& s) {
                  s.ASurvivesWith = {{2, 3, 2}};
                }),
                F::ASurvivesWith, P::GivenTwice, 2},
        Refusal{"NoThresholds", Sweep([](SweepSpec& s) {
                  // An empty list is not the same as none: a threshold that is not given is simply
                  // not swept, but a list must hold something.
                  s.BDiesWith = std::vector<std::int64_t>{};
                }),
                F::BDiesWith, P::Empty},
        Refusal{"NoSliders", Sweep([](SweepSpec& s) { s.Sliders = {}; }),
                F::Sliders, P::Empty},
        Refusal{"ASliderTwice", Sweep([](SweepSpec& s) {
                  s.Sliders = {3, 4, 3};
                }),
                F::Sliders, P::GivenTwice, 3},
        Refusal{"APercentTwice",
                Sweep(
                    [](SweepSpec& s) {
                      s.APercents = {{5, 5}};
                    },
                    &MixSweep),
                F::APercents, P::GivenTwice, 5},
        Refusal{
            "NoBPercents",
            Sweep(
                [](SweepSpec& s) { s.BPercents = std::vector<std::int64_t>{}; },
                &MixSweep),
            F::BPercents, P::Empty},
        Refusal{"NoSeedsListed", Sweep([](SweepSpec& s) {
                  s.Seeds = std::vector<std::int64_t>{};
                }),
                F::Seeds, P::Empty},
        Refusal{"EmptySeedSpan", Sweep([](SweepSpec& s) {
                  // With the default step upwards, 5 to 4 holds no seed. Both ends are reported.
                  s.Seeds = SeedSpan{.First = 5, .Last = 4};
                }),
                F::Seeds, P::EmptySpan, 5, 4},
        Refusal{"EmptyDownwardSeedSpan", Sweep([](SweepSpec& s) {
                  // The ends would do for an upward step; it is the sign of the step that leaves
                  // the span empty.
                  s.Seeds = SeedSpan{.First = 4, .Last = 10, .Step = -2};
                }),
                F::Seeds, P::EmptySpan, 4, 10},
        Refusal{"SeedSpanOfStepZero", Sweep([](SweepSpec& s) {
                  s.Seeds = SeedSpan{.First = 4, .Last = 10, .Step = 0};
                }),
                F::Seeds, P::ZeroStep},
        Refusal{"SeedSpanOffItsStep", Sweep([](SweepSpec& s) {
                  // From 10 by -2 come 10, 8, 6, 4 and 2, and the next would be 0, so the stated
                  // end 1 is never met.
                  s.Seeds = SeedSpan{.First = 10, .Last = 1, .Step = -2};
                }),
                F::Seeds, P::OffStep, 10, 1},
        // The ends are checked before the step, however far it reaches.
        Refusal{"SteppedSeedSpanPast32Bits", Sweep([](SweepSpec& s) {
                  // The end does lie on the step, so nothing but its range can be refused.
                  s.Seeds = SeedSpan{.First = 0, .Last = 8589934590, .Step = 2};
                }),
                F::Seeds, P::OutOfRange, 8589934590},
        Refusal{"DownwardSeedSpanBelowZero", Sweep([](SweepSpec& s) {
                  // The span runs 4, 1, -2 and meets its end exactly, which leaves the negative
                  // seed as the only problem.
                  s.Seeds = SeedSpan{.First = 4, .Last = -2, .Step = -3};
                }),
                F::Seeds, P::OutOfRange, -2},
        // Combinations.
        Refusal{"SavedLandAndASetup",
                Run([](RunSpec& s) { s.Start.Land = SavedAt(0); }), F::Setup,
                P::LandWithSetup},
        // A saved land's size is its own: the same is taken, any other not.
        Refusal{"ASavedLandAtAnotherSize", Run([](RunSpec& s) {
                  // The same two sides the other way round, which must not pass for the same size.
                  // The error carries the saved land's own sides, 30 and 20.
                  s = RunSpec{};
                  s.Start.Land = SavedOfShape();
                  s.Size = SizeSpec{.Width = 20, .Height = 30};
                }),
                F::Size, P::OtherLandSize, 30, 20},
        Refusal{"ASweepOfASavedLandOverSizes", Sweep([](SweepSpec& s) {
                  s.Start = {.Land = SavedOfShape()};
                  // Even with its own size in the list, a saved land cannot be swept over a second
                  // one.
                  s.Sizes = {{{.Width = 30, .Height = 20},
                              {.Width = 100, .Height = 100}}};
                }),
                F::Sizes, P::OtherLandSize, 30, 20},
        Refusal{"MixWithoutTheMixSetUp",
                Run([](RunSpec& s) { s.APercent = 30; }), F::APercents,
                P::MixWithoutMixSetup},
        Refusal{"MixWithASavedLand", Sweep([](SweepSpec& s) {
                  // The whole start is replaced, so no set-up is left beside the saved land, and
                  // the B percentages are what gets refused.
                  s.Start = {.Land = SavedAt(0)};
                  s.BPercents = {{10}};
                }),
                F::BPercents, P::MixWithoutMixSetup},
        Refusal{"MixSetUpWithoutB",
                Run([](RunSpec& s) { s.BPercent.reset(); }, &MixRun),
                F::BPercents, P::MixSetupWithoutMix},
        Refusal{"MixSweepWithoutA",
                Sweep([](SweepSpec& s) { s.APercents.reset(); }, &MixSweep),
                F::APercents, P::MixSetupWithoutMix},
        Refusal{"MixOverAHundred",
                Sweep(
                    [](SweepSpec& s) {
                      // 20 + 50 = 70 would fit, 60 + 50 = 110 does not: one bad pair refuses the
                      // whole design, and the error names that pair.
                      s.APercents = {{20, 60}};
                      s.BPercents = {{50}};
                    },
                    &MixSweep),
                F::APercents, P::MixOverWhole, 60, 50},
        Refusal{"MixRunWithoutASeed",
                Run([](RunSpec& s) { s.Seed.reset(); }, &MixRun), F::Seed,
                P::MixWithoutSeed},
        Refusal{"MixRunWithAPressedTime",
                Run([](RunSpec& s) { s.Pressed = 5; }, &MixRun), F::Seed,
                P::MixWithoutSeed},
        Refusal{"RandomWithoutASeed", Run([](RunSpec& s) { s.Seed.reset(); }),
                F::Seed, P::RandomWithoutSeed},
        Refusal{"RandomWithASeedAndAPressedTime",
                Run([](RunSpec& s) { s.Pressed = 5; }), F::Pressed,
                P::SeedAndPressed},
        Refusal{"PressedWithAnotherSetUp", Run([](RunSpec& s) {
                  // The seed is taken away, so that the pressed time is refused for the set-up and
                  // not for standing beside a seed.
                  s.Start.Setup = SetupKind::GroupA;
                  s.Seed.reset();
                  s.Pressed = 5;
                }),
                F::Pressed, P::PressedWithoutRandom},
        Refusal{"RandomSweepWithoutSeeds",
                Sweep([](SweepSpec& s) { s.Seeds.reset(); }), F::Seeds,
                P::SeedsRequired},
        Refusal{"StepsWithoutEvery",
                Sweep([](SweepSpec& s) { s.Steps = true; }), F::Every,
                P::StepsWithoutEvery},
        Refusal{"EveryWithoutSteps", Sweep([](SweepSpec& s) { s.Every = 5; }),
                F::Every, P::EveryWithoutSteps},
        Refusal{"MeasuresWithoutEvery",
                Sweep([](SweepSpec& s) { s.Measures.Add(Measure::Pairs); }),
                F::Measures, P::MeasuresWithoutEvery}),
    [](const auto& info) { return std::string(info.param.Name); });

// Apart from the table above, because a Refusal has no place for the set-up the error carries.
TEST(PlanSpec, SeedsRequiredNamesTheSetUp) {
  SweepSpec wanted = MixSweep();
  wanted.Seeds.reset();
  try {
    SweepPlanOf(wanted);
    ADD_FAILURE() << "not refused";
  } catch (const PlanError& error) {
    EXPECT_EQ(error.Problem, PlanProblem::SeedsRequired);
    EXPECT_EQ(error.Setup, SetupKind::Mix);
  }
}

// The other side of the refusals: the last values still accepted must come through into the plan
// unchanged.
TEST(PlanSpec, BoundsAreTakenAtBothEnds) {
  RunSpec run = RandomRun();
  run.Seed = 4294967295;
  run.Slider = 10;
  run.Start.Clicks = {{0, 99}};
  run.Generations = Big;
  const RunPlan plan = RunPlanOf(run);
  EXPECT_EQ(plan.Seed, 4294967295U);
  EXPECT_EQ(plan.Slider, 10);
  EXPECT_EQ(plan.Clicks.front().Y, 99);
  EXPECT_EQ(plan.Generations, Big);
  SweepSpec late;
  late.Start.Land = SavedAt(10);
  // Ten generations already run and Big - 10 more end exactly on Big, the last count there is.
  late.Generations = Big - 10;
  late.Jobs = 4096;
  late.Part = Shard{.Index = 999999, .Count = 1000000};
  const SweepPlan sweep = SweepPlanOf(late);
  EXPECT_EQ(sweep.Generations, Big - 10);
  EXPECT_EQ(sweep.Jobs, 4096);
  EXPECT_EQ(sweep.Part->Index, 999999);
  SweepSpec stepped = RandomSweep();
  // One step from the highest seed down to 0, so the span holds two seeds. The step itself needs
  // more than 32 bits with its sign.
  stepped.Seeds = SeedSpan{.First = 4294967295, .Last = 0, .Step = -4294967295};
  EXPECT_EQ(SeedsPerPoint(SweepPlanOf(stepped)), 2U);
}

// A span of seeds: its seeds and their count follow from its ends and step,
// as the records write it; a step of 1 is written as the lab writes its
// spans, and one seed is one span whatever its step.
TEST(PlanSpec, SeedSpansOfAnyStep) {
  // Text is what SeedsText must write, and it also labels the failures.
  struct Case {
    SeedSpan Span;
    std::vector<std::uint32_t> Seeds;
    const char* Text;
  };
  for (const Case& c : {
           Case{{.First = 1, .Last = 3}, {1, 2, 3}, "1..3"},
           Case{{.First = 0, .Last = 9, .Step = 3}, {0, 3, 6, 9}, "0..9 by 3"},
           Case{
               {.First = 10, .Last = 4, .Step = -3}, {10, 7, 4}, "10..4 by -3"},
           Case{{.First = 7, .Last = 7, .Step = 5}, {7}, "7..7"},
           Case{{.First = 0, .Last = 4294967294, .Step = 2147483647},
                {0, 2147483647, 4294967294},
                "0..4294967294 by 2147483647"},
       }) {
    // Only the seeds differ from one pass to the next.
    SweepSpec wanted = RandomSweep();
    wanted.Seeds = c.Span;
    const SweepPlan plan = SweepPlanOf(wanted);
    // Must hold before the loop below, which asks the plan for as many seeds as the case lists.
    ASSERT_EQ(SeedsPerPoint(plan), c.Seeds.size()) << c.Text;
    for (std::size_t n = 0; n < c.Seeds.size(); ++n) {
      // The n-th seed is the first plus n steps, counting from 0: for 10..4 by -3, seed 2 is 10 -
      // 6 = 4.
      EXPECT_EQ(SeedOf(plan, n), c.Seeds[n]) << c.Text;
    }
    EXPECT_EQ(SeedsText(plan), c.Text);
    EXPECT_TRUE(plan.SeedList.empty()) << "a span is never made into values";
  }
}

// What the defaults and the starts make of a plan.
TEST(PlanSpec, MakesThePlansTheStartsCallFor) {
  // With nothing asked for, the run starts empty, draws on no seed and goes on for 100
  // generations.
  const RunPlan empty = RunPlanOf(RunSpec{});
  EXPECT_EQ(empty.Setup, SetupKind::Empty);
  EXPECT_FALSE(Seeded(empty));
  EXPECT_EQ(empty.Generations, 100);

  RunSpec replicate;
  replicate.Start.Setup = SetupKind::GroupA;
  // A seed is no error for a set-up that does not require one; the plan then asks for the
  // reseeding through Reseed.
  replicate.Seed = 9;
  const RunPlan replicated = RunPlanOf(replicate);
  EXPECT_TRUE(replicated.Reseed);
  EXPECT_EQ(replicated.Seed, 9U);

  RunSpec pressed = RandomRun();
  // With the seed gone, the pressed time takes its place and becomes the plan's seed.
  pressed.Seed.reset();
  pressed.Pressed = 1700000000;
  EXPECT_EQ(RunPlanOf(pressed).Seed, 1700000000U);

  RunSpec saved;
  // No slider is given here, so the 4 expected below can only come from the saved land, as does
  // the first generation, 30.
  saved.Start.Land = SavedAt(30);
  const RunPlan fromSaved = RunPlanOf(saved);
  EXPECT_EQ(fromSaved.Slider, 4) << "a saved land keeps its slider";
  EXPECT_EQ(fromSaved.StartFile, "saved.rle");
  EXPECT_EQ(FirstGeneration(fromSaved), 30);

  const SweepPlan sweep = SweepPlanOf(MixSweep());
  EXPECT_EQ(sweep.Start.Setup, SetupKind::Mix);
  EXPECT_EQ(sweep.APercents, (std::vector<int>{10, 30}));
  // MixSweep names no sliders, so the plan takes all of them, 0 to 10.
  EXPECT_EQ(sweep.Sliders.size(), 11U);
  EXPECT_EQ(SeedsText(sweep), "1..3");
  // The default depends on the machine, so only its lower bound can be checked.
  EXPECT_GE(sweep.Jobs, 1) << "the usable processors";

  SweepSpec replicates;
  replicates.Start = {.Setup = SetupKind::GroupB};
  // A list keeps the order it was given in; it is neither sorted nor turned into a span.
  replicates.Seeds = std::vector<std::int64_t>{4, 2};
  const SweepPlan replicated2 = SweepPlanOf(replicates);
  EXPECT_TRUE(replicated2.Start.Reseed);
  EXPECT_EQ(SeedsText(replicated2), "4,2");
  // Seeds may be missing here, whereas the random and mix set-ups refuse a sweep without them.
  replicates.Seeds.reset();
  EXPECT_FALSE(Seeded(SweepPlanOf(replicates))) << "one run a point";
}

// A run's land is made at its size with its rule; a saved land keeps its
// own size and, unless others are given, its own thresholds; a sweep's
// points nest the sizes and thresholds inside the mix, B's innermost.
TEST(PlanSpec, SizesAndThresholdsAreTheLandsAndTheDesignsAxes) {
  RunSpec small = RandomRun();
  small.Size = SizeSpec{.Width = 7, .Height = 5};
  // Only B's threshold is given; A's must stay at the default, 3. Zero is a real threshold and
  // must not be read as none given.
  small.BDiesWith = 0;
  const RunState started = StartRun(RunPlanOf(small));
  EXPECT_EQ(started.TheLand.Shape(), (LandShape{.Width = 7, .Height = 5}));
  EXPECT_EQ(started.TheLand.Rule,
            (RuleFamily{.ASurvivesWith = 3, .BDiesWith = 0}));

  RunSpec saved;
  saved.Start.Land = SavedOfShape();
  saved.Size = SizeSpec{.Width = 30, .Height = 20};  // its own: taken
  const RunPlan own = RunPlanOf(saved);
  EXPECT_EQ(own.Rule, (RuleFamily{.ASurvivesWith = 2, .BDiesWith = 5}));
  // Replaces one threshold of the saved land; the other must stay at the land's 5 and not fall
  // back to a default.
  saved.ASurvivesWith = 9;
  EXPECT_EQ(StartRun(RunPlanOf(saved)).TheLand.Rule,
            (RuleFamily{.ASurvivesWith = 9, .BDiesWith = 5}));

  SweepSpec wanted = MixSweep();
  // The slider and both percentages are held to one value each, which leaves the sizes and B's
  // thresholds as the only axes that vary.
  wanted.Sliders = {4};
  wanted.APercents = {{10}};
  wanted.BPercents = {{20}};
  wanted.Sizes = {{{.Width = 8, .Height = 8}, {.Width = 9, .Height = 3}}};
  wanted.BDiesWith = {{1, 2}};
  const SweepPlan sweep = SweepPlanOf(wanted);
  // A's threshold was not given, so it is no axis and is missing from the descriptions below. The
  // mix counts as one even with a single pair of percentages.
  EXPECT_EQ(AxesOf(sweep), (SweptAxes{.Mix = true,
                                      .Sizes = true,
                                      .ASurvivesWith = false,
                                      .BDiesWith = true}));
  std::vector<std::string> points;
  // The points are compared as text and in order, which fixes the nesting: B's threshold changes
  // at every point, the size at every second.
  for (const DesignPoint& point : DesignPoints(sweep)) {
    points.push_back(Described(point));
  }
  EXPECT_EQ(points, (std::vector<std::string>{
                        "slider 4, 10 % A, 20 % B, 8 x 8, B dies with 1",
                        "slider 4, 10 % A, 20 % B, 8 x 8, B dies with 2",
                        "slider 4, 10 % A, 20 % B, 9 x 3, B dies with 1",
                        "slider 4, 10 % A, 20 % B, 9 x 3, B dies with 2"}));
  // Two sizes by two thresholds make 4 points, each run with the 3 seeds that MixSweep takes from
  // RandomSweep.
  EXPECT_EQ(RunCount(sweep), 12U);
}

}  // namespace
