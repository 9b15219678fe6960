/*
 * Runs small sweeps and compares their rows with each other, with a replay of the same run, and
 * with what a land without births must do. RunSweep takes a whole SweepPlan and returns one row
 * for each run, so each test builds a plan, runs it and reads the rows by index.
 */
#include "Sweep.h"

#include <gtest/gtest.h>

#include "Replay.h"

namespace {

TEST(Sweep, SameRowsInTheSameOrderWithOneOrSeveralWorkers) {
  SweepPlan plan{{0, 4, 10}, 100, 105, 80, 1};
  const std::vector<SweepRow> alone = RunSweep(plan);
  plan.Jobs = 3;
  const std::vector<SweepRow> together = RunSweep(plan);
  // 3 sliders by 6 seeds (100..105) make 18 rows, so index 17 is the last.
  ASSERT_EQ(alone.size(), 18U);
  EXPECT_TRUE(alone == together);
  EXPECT_EQ(alone[0].Slider, 0);
  EXPECT_EQ(alone[0].Seed, 100U);
  EXPECT_EQ(alone[17].Slider, 10);
  EXPECT_EQ(alone[17].Seed, 105U);
}

TEST(Sweep, FinalPopulationsAreThoseOfTheReplayedRun) {
  const std::vector<SweepRow> rows = RunSweep({{3}, 9, 9, 120, 1});
  ASSERT_EQ(rows.size(), 1U);
  GenerationRow last;
  ReplayRun({SetupKind::Random, 9, 3, {}, 120, {}},
            [&](const Land&, const RandomSource&, const GenerationRow& row) {
              last = row;
            });
  EXPECT_EQ(rows[0].FinalA, last.GroupA);
  EXPECT_EQ(rows[0].FinalB, last.GroupB);
}

TEST(Sweep, WithoutBirthsTheLandSoonStandsStill) {
  // At slider 10 the draws are made but nobody is born: once a generation
  // changes nothing, nothing changes again.
  const std::vector<SweepRow> rows = RunSweep({{10}, 1, 1, 500, 1});
  // Stops the test when the optional is empty, since the next line dereferences it.
  ASSERT_TRUE(rows[0].EndedAt.has_value());
  EXPECT_LT(*rows[0].EndedAt, 500);
}

}  // namespace
