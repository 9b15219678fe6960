// The lab's words for the engine's refusals that its reading of the
// options' text does not meet first: the same words as the text's own.
#include "PlanMessages.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanMessage, SaysTheEngineRefusalsByTheOptions) {
  struct Case {
    PlanError Error;
    const char* Says = "";
  };
  for (const Case& c : {
           Case{OutOfRange(PlanField::Sliders, 11, 0, 10),
                "--slider: '11' is not a whole number in 0..10"},
           Case{OutOfRange(PlanField::Shard, 4, 0, 3),
                "--shard: '4' is not a whole number in 0..3"},
           Case{EmptySpan(5, 4), "--seeds: '5..4' is an empty range"},
           Case{Refused(PlanField::Seeds, PlanProblem::Empty),
                "--seeds: the value is empty"},
           Case{GivenTwice(PlanField::BPercents, 7), "--b: 7 is given twice"},
           Case{NoThread("Resource temporarily unavailable"),
                "--jobs: cannot start a thread: Resource temporarily "
                "unavailable"},
           Case{Refused(PlanField::Pressed, PlanProblem::SeedAndPressed),
                "--setup random takes exactly one of --seed and --pressed"},
       }) {
    EXPECT_EQ(PlanMessage(c.Error), c.Says);
  }
}

}  // namespace
