// The facts of a plan, as every front end's sidecars hold them: JSON text
// as it is written, and the members a plan's facts have for what it is.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Facts.h"
#include "PlanFacts.h"
#include "SidecarKeys.h"

namespace {

// Text is the whole expected output, compared byte for byte, so spacing and member order count
// too.
struct Written {
  const char* Name;
  Fact Value;
  const char* Text;
};

void PrintTo(const Written& c, std::ostream* out) { *out << c.Name; }

class FactText : public testing::TestWithParam<Written> {};

TEST_P(FactText, IsTheJsonOfItsValue) {
  EXPECT_EQ(JsonText(GetParam().Value), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FactText,
    testing::Values(
        Written{"Null", Fact(), "null"},
        Written{"Booleans", Fact::List{true, false}, "[true,false]"},
        Written{"WholesToTheLargest",
                Fact::List{0, -7, std::numeric_limits<std::int64_t>::max()},
                "[0,-7,9223372036854775807]"},
        Written{"EscapesJsonNeeds", std::string("a\"b\\c\n\x01"),
                R"("a\"b\\c\u000a\u0001")"},
        Written{"Utf8AsItIs", "Ä, ü", "\"Ä, ü\""},
        Written{
            "MembersInTheirOrder",
            Fact::Members{{"z", 1}, {"a", Fact::List{}}, {"m", Fact::Object()}},
            R"({"z":1,"a":[],"m":{}})"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FactSet, ReplacesAMemberInItsPlaceAndAddsANewOneLast) {
  Fact object = Fact::Members{{"a", 1}, {"b", 2}};
  // The new value may be of another type; the member still keeps its place before b.
  object.Set("a", "one");
  object.Set("c", 3);
  EXPECT_EQ(JsonText(object), R"({"a":"one","b":2,"c":3})");
}

// The members of a plan's facts follow what the plan is: the mix's axes,
// the seeds' use, measures and a shard only where it has them.
TEST(PlanFacts, HoldWhatThePlanIs) {
  SweepPlan plan;
  // Two sliders times the three seeds 1 to 3 give the 6 runs expected below.
  plan.Sliders = {0, 5};
  plan.FirstSeed = 1;
  plan.LastSeed = 3;
  plan.Generations = 40;
  plan.Start.Clicks = {{.X = 2, .Y = 9}};
  EXPECT_EQ(
      JsonText(SweepFacts(plan)),
      R"({"start":{"land":"","setup":"random","clicks":[[2,9]]},"sliders":[0,5],)"
      R"("seeds":"1..3","seed_for":"the random set-up","generations":40,)"
      R"("every":0,"runs":6})");
  // Goes on with the same plan, so the sliders, seeds and click set above still count: 2 sliders x
  // 1 share of A x 2 shares of B x 3 seeds = 12 runs.
  plan.Start.Setup = SetupKind::Mix;
  plan.APercents = {20};
  plan.BPercents = {10, 30};
  plan.Every = 10;
  plan.Measures.Add(Measure::Clusters);
  // The shard is only named in the facts; runs stays at the whole plan's 12, not a quarter of it.
  plan.Part = Shard{.Index = 1, .Count = 4};
  EXPECT_EQ(
      JsonText(SweepFacts(plan)),
      R"({"start":{"land":"","setup":"mix","clicks":[[2,9]]},"sliders":[0,5],)"
      R"("a_percents":[20],"b_percents":[10,30],"seeds":"1..3",)"
      R"("seed_for":"the random set-up","generations":40,"every":10,)"
      R"("runs":12,"measures":["clusters"],"shard":{"part":1,"parts":4}})");
  // Sizes and thresholds after the mix, each only where it is not the
  // window's alone.
  plan.Sizes = {{.Width = 20, .Height = 9}};
  plan.BDiesWith = {3, 4};
  // Looks only for the stretch that changes. Because it must be unbroken, it also shows that
  // a_survives_with, left at its default, is not written between the sizes and b_dies_with.
  EXPECT_NE(JsonText(SweepFacts(plan))
                .find(R"("b_percents":[10,30],"sizes":[[20,9]],)"
                      R"("b_dies_with":[3,4],"seeds")"),
            std::string::npos)
      << JsonText(SweepFacts(plan));
}

TEST(PlanFacts, OfARunSayItsSizeAndRuleWhereNotTheWindows) {
  // With the default shape and rule, neither a size nor a threshold is written, and the empty
  // set-up brings no seed.
  RunPlan plan{.Slider = 2, .Generations = 5};
  EXPECT_EQ(JsonText(RunFacts(plan, {})),
            R"({"start":{"land":"","setup":"empty","clicks":[]},"slider":2,)"
            R"("generations":5})");
  plan.Shape = {.Width = 4096, .Height = 3};
  // Only the changed threshold appears; b_dies_with keeps its default and stays out.
  plan.Rule.ASurvivesWith = 9;
  EXPECT_EQ(JsonText(RunFacts(plan, {})),
            R"({"start":{"land":"","setup":"empty","clicks":[]},"slider":2,)"
            R"("size":[4096,3],"a_survives_with":9,"generations":5})");
}

TEST(PlanFacts, OfARunFromASavedLandGiveItsFactsAndItsReplicateSeed) {
  RunPlan plan;
  plan.Seed = 7;
  plan.Slider = 3;
  plan.Generations = 5;
  plan.Reseed = true;
  // Start must hold a state before its Generation can be set through the arrow.
  plan.Start = RunState{};
  plan.Start->Generation = 12;
  plan.StartFile = "saved.rle";
  const std::string text = JsonText(RunFacts(plan, {}));
  // Position 0 means the text begins this way; the rest of the land's facts is left open.
  EXPECT_EQ(
      text.find(
          R"({"start":{"land":"saved.rle","land_facts":{"generation":12,)"),
      0U)
      << text;
  // The closing brace in the searched text makes these the last members, so nothing may follow the
  // generations.
  EXPECT_NE(
      text.find(R"("seed":7,"seed_for":"the random source after the start",)"
                R"("slider":3,"generations":5})"),
      std::string::npos)
      << text;
  EXPECT_EQ(text.find(RunsKey::Measures), std::string::npos);
}

}  // namespace
