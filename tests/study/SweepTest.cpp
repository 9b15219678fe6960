#include "Sweep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "RandomRun.h"
#include "ReorderBuffer.h"
#include "Replay.h"
#include "RowMeasures.h"

namespace {

// The random set-up's runs over `sliders` and seeds first..last.
SweepPlan Plan(std::vector<int> sliders, std::uint32_t first,
               std::uint32_t last, std::int64_t generations, int jobs = 1) {
  SweepPlan plan;
  plan.Sliders = std::move(sliders);
  plan.FirstSeed = first;
  plan.LastSeed = last;
  plan.Generations = generations;
  plan.Jobs = jobs;
  return plan;
}

TEST(Sweep, SameRowsInTheSameOrderWithOneOrSeveralWorkers) {
  SweepPlan plan = Plan({0, 4, 10}, 100, 105, 80);
  const std::vector<SweepRow> alone = RunSweep(plan);
  plan.Jobs = 3;
  const std::vector<SweepRow> together = RunSweep(plan);
  ASSERT_EQ(alone.size(), 18U);
  EXPECT_TRUE(alone == together);
  EXPECT_EQ(alone[0].Point.Slider, 0);
  EXPECT_EQ(alone[0].Seed, 100U);
  EXPECT_EQ(alone[17].Point.Slider, 10);
  EXPECT_EQ(alone[17].Seed, 105U);
}

TEST(Sweep, ListedSeedsAreRunInTheirOrder) {
  SweepPlan plan = Plan({3, 6}, 0, 0, 20);
  plan.SeedList = {9, 2, 9};
  std::vector<std::pair<int, std::uint32_t>> runs;
  for (const SweepRow& row : RunSweep(plan)) {
    runs.emplace_back(row.Point.Slider, *row.Seed);
  }
  EXPECT_EQ(runs, (std::vector<std::pair<int, std::uint32_t>>{
                      {3, 9}, {3, 2}, {3, 9}, {6, 9}, {6, 2}, {6, 9}}));
  EXPECT_EQ(SeedsText(plan), "9,2,9");
}

TEST(Sweep, ASteppedSpanRunsTheSeedsOfItsList) {
  SweepPlan spanned = Plan({3, 6}, 11, 2, 20);
  spanned.SeedStep = -3;
  SweepPlan listed = Plan({3, 6}, 0, 0, 20);
  listed.SeedList = {11, 8, 5, 2};
  const std::vector<SweepRow> rows = RunSweep(spanned);
  ASSERT_EQ(rows.size(), 8U);
  EXPECT_TRUE(rows == RunSweep(listed));
  EXPECT_EQ(*rows[5].Seed, 8U);
}

TEST(Sweep, FinalPopulationsAreThoseOfTheReplayedRun) {
  const std::vector<SweepRow> rows = RunSweep(Plan({3}, 9, 9, 120));
  ASSERT_EQ(rows.size(), 1U);
  GenerationRow last;
  ReplayRun(RandomRun(9, 3, 120),
            [&](const RunState&, const GenerationRow& row) { last = row; });
  EXPECT_EQ(rows[0].FinalA, last.GroupA);
  EXPECT_EQ(rows[0].FinalB, last.GroupB);
}

TEST(Sweep, WithoutBirthsTheLandSoonStandsStill) {
  // At slider 10 the draws are made but nobody is born: once a generation
  // changes nothing, nothing changes again.
  const std::vector<SweepRow> rows = RunSweep(Plan({10}, 1, 1, 500));
  ASSERT_TRUE(rows[0].EndedAt.has_value());
  EXPECT_LT(*rows[0].EndedAt, 500);
}

}  // namespace

namespace {

// The steps of a long-format sweep are the rows that replaying each run
// gives at those generations, also after a run stands still and its rows
// are no longer computed.
TEST(Sweep, StepsAreTheReplayedRunsRowsEveryNGenerations) {
  SweepPlan plan = Plan({2, 10}, 5, 6, 40);
  plan.Every = 7;
  const std::vector<SweepRow> rows = RunSweep(plan);
  ASSERT_EQ(rows.size(), 4U);
  for (const SweepRow& row : rows) {
    std::vector<GenerationRow> expected;
    ReplayRun(RandomRun(*row.Seed, row.Point.Slider, 40),
              [&](const RunState&, const GenerationRow& step) {
                if (step.Generation % 7 == 0) {
                  expected.push_back(step);
                }
              });
    EXPECT_EQ(row.Steps, expected) << "slider " << row.Point.Slider;
  }
  EXPECT_EQ(rows[3].Reason, EndedBecause::StoodStill)
      << "at slider 10 the land stands still within 40 generations";
}

struct EndCase {
  const char* Name;
  SetupKind Setup;
  std::vector<CellClick> Clicks;
  std::int64_t EndedAt;
  EndedBecause Reason;
  std::optional<std::int64_t> Period;
  std::optional<std::int64_t> DiedOutA;
  std::optional<std::int64_t> DiedOutB;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.Name; }

class SweepEnds : public testing::TestWithParam<EndCase> {};

TEST_P(SweepEnds, SayWhenAndWhy) {
  const EndCase& c = GetParam();
  SweepPlan plan = Plan({0}, 0, 0, 10);
  plan.Start.Setup = c.Setup;
  plan.Start.Clicks = c.Clicks;
  const std::vector<SweepRow> rows = RunSweep(plan);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_FALSE(rows[0].Seed.has_value()) << "no seed but for random";
  EXPECT_EQ(rows[0].EndedAt, c.EndedAt);
  EXPECT_EQ(rows[0].Reason, c.Reason);
  EXPECT_EQ(rows[0].Period, c.Period);
  EXPECT_EQ(rows[0].DiedOutA, c.DiedOutA);
  EXPECT_EQ(rows[0].DiedOutB, c.DiedOutB);
  EXPECT_EQ(rows[0].Generations, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SweepEnds,
    testing::Values(EndCase{"NobodyOnAnEmptyLand",
                            SetupKind::Empty,
                            {},
                            0,
                            EndedBecause::DiedOutA,
                            std::nullopt,
                            0,
                            0},
                    // Without B every A dies at once.
                    EndCase{"NoGroupBOnAllGroupA",
                            SetupKind::GroupA,
                            {},
                            0,
                            EndedBecause::DiedOutB,
                            std::nullopt,
                            1,
                            0},
                    // B -> empty -> A: one A among B, which neither harms.
                    EndCase{"OneAAmongBStandsStill",
                            SetupKind::GroupB,
                            {{50, 50}, {50, 50}},
                            1,
                            EndedBecause::StoodStill,
                            1,
                            std::nullopt,
                            std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// The first generation whose land is one the run had before, and how many
// generations before, from every land the replayed run had, compared whole.
struct Repeat {
  std::int64_t At = 0;
  std::int64_t Period = 0;
};
std::optional<Repeat> FirstRepeat(const RunPlan& plan) {
  // Keyed by the cells as bytes in a string: GCC 12 warns wrongly about the
  // comparison of two byte vectors that a map of them makes.
  std::map<std::string, std::int64_t> seen;
  std::optional<Repeat> repeat;
  ReplayRun(plan, [&](const RunState& run, const GenerationRow& row) {
    if (repeat) {
      return;
    }
    const Land::Layer cells = CurrentCells(run.TheLand);
    const auto [at, added] =
        seen.emplace(std::string(cells.begin(), cells.end()), row.Generation);
    if (!added) {
      repeat = Repeat{row.Generation, row.Generation - at->second};
    }
  });
  return repeat;
}

// At slider 0 every birth succeeds, so many runs end in oscillators: each is
// found at its first repeat and smallest period, and its rows after that,
// written from the cycle, are the rows the replayed run has.
TEST(Sweep, CyclesAreFoundWhereTheLandFirstRepeatsAndRepeatTheRunsRows) {
  SweepPlan plan = Plan({0}, 36, 37, 900, 2);
  plan.Every = 7;
  plan.Measures = MeasureSet{{true, true, true}};
  const std::vector<SweepRow> rows = RunSweep(plan);
  plan.Every = 0;
  const std::vector<SweepRow> unstepped = RunSweep(plan);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SweepRow& row = rows[i];
    SweepRow withoutSteps = row;
    withoutSteps.Steps.clear();
    EXPECT_EQ(unstepped[i], withoutSteps) << "the same run without steps";
    const RunPlan run = RandomRun(*row.Seed, 0, 900);
    const std::optional<Repeat> repeat = FirstRepeat(run);
    ASSERT_TRUE(repeat.has_value()) << "seed " << *row.Seed;
    EXPECT_EQ(row.Reason, EndedBecause::Cycled);
    EXPECT_EQ(row.EndedAt, repeat->At);
    EXPECT_EQ(row.Period, repeat->Period);
    EXPECT_GT(repeat->Period, 1);
    std::vector<GenerationRow> expected;
    GenerationRow last;
    ReplayRun(
        run,
        [&](const RunState&, const GenerationRow& step) {
          if (step.Generation % 7 == 0) {
            expected.push_back(step);
          }
          last = step;
        },
        plan.Measures);
    EXPECT_EQ(row.Steps, expected) << "seed " << *row.Seed;
    EXPECT_EQ(row.FinalA, last.GroupA);
    EXPECT_EQ(row.FinalB, last.GroupB);
  }
}

// Where births are left to chance, a land that comes back to an earlier one
// may leave it again: such runs never end as cycled.
TEST(Sweep, RunsWithDrawsNeverCycle) {
  const std::vector<SweepRow> rows = RunSweep(Plan({1, 5, 9}, 1, 4, 600, 2));
  for (const SweepRow& row : rows) {
    EXPECT_NE(row.Reason, EndedBecause::Cycled)
        << "slider " << row.Point.Slider;
  }
}

// The long tables' rows of the step rows written from a cycle, or from a
// land that stands still, are those of the replayed run's lands.
TEST(Sweep, LongTablesRowsAreThoseOfTheReplayedLands) {
  LongTableSet tables;
  tables.Add(LongTable::Correlation);
  tables.Add(LongTable::ClusterSizes);
  // Every generation's row is due, also those the cycle's record keeps.
  for (const auto& [slider, seed, ending, every] :
       {std::tuple{0, 36U, EndedBecause::Cycled, 7},
        std::tuple{0, 36U, EndedBecause::Cycled, 1},
        std::tuple{10, 3U, EndedBecause::StoodStill, 7},
        std::tuple{10, 3U, EndedBecause::StoodStill, 1}}) {
    SCOPED_TRACE("every " + std::to_string(every));
    SweepPlan plan = Plan({slider}, seed, seed, 600);
    plan.Every = every;
    plan.Tables = tables;
    const std::int64_t due = every;  // the replay's own copy
    const std::vector<SweepRow> rows = RunSweep(plan);
    ASSERT_EQ(rows[0].Reason, ending) << "slider " << slider;
    std::vector<std::vector<LongEntry>> expected;
    ReplayRun(RandomRun(seed, slider, 600),
              [&](const RunState& run, const GenerationRow& step) {
                if (step.Generation % due == 0) {
                  GenerationRow filled = step;
                  RowMeasures({}, tables).Fill(run.TheLand, filled);
                  expected.push_back(filled.Long);
                }
              });
    ASSERT_EQ(rows[0].Steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_FALSE(expected[i].empty());
      EXPECT_EQ(rows[0].Steps[i].Long, expected[i])
          << "slider " << slider << ", generation "
          << rows[0].Steps[i].Generation;
    }
  }
}

TEST(Sweep, StandingStillIsAPeriodOfOne) {
  const std::vector<SweepRow> rows = RunSweep(Plan({10}, 3, 3, 200));
  ASSERT_EQ(rows[0].Reason, EndedBecause::StoodStill);
  EXPECT_EQ(rows[0].Period, 1);
  EXPECT_FALSE(rows[0].DiedOutA.has_value());
}

}  // namespace

namespace {

// With seeds, any start makes replicates: each run is the start with its
// random source seeded anew right after it.
TEST(Sweep, SeedsMakeReplicatesOfAnyStart) {
  const RunStart clicked{
      .Setup = SetupKind::GroupA,
      .Clicks = {{50, 50}, {51, 50}, {50, 51}, {51, 51}, {52, 52}}};
  const RunStart saved{.Start = StartRun(RandomRun(3, 0, 0)),
                       .StartFile = "saved.rle"};
  for (const RunStart& from : {clicked, saved}) {
    SweepPlan plan = Plan({5}, 4, 6, 30);
    plan.Start = from;
    plan.Start.Reseed = true;
    plan.Every = 1;
    const std::vector<SweepRow> rows = RunSweep(plan);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_NE(rows[0].Steps, rows[1].Steps) << "the seeds make other runs";
    for (const SweepRow& row : rows) {
      RunPlan unseeded;
      static_cast<RunStart&>(unseeded) = from;
      unseeded.Slider = 5;
      RunState run = StartRun(unseeded);
      SeedRandom(run.Random, *row.Seed);
      std::vector<GenerationRow> expected = {StartRow(run)};
      for (int generation = 0; generation < 30; ++generation) {
        expected.push_back(Advance(run));
      }
      EXPECT_EQ(row.Steps, expected) << "seed " << *row.Seed;
    }
  }
}

}  // namespace

// A worker that fails (out of memory, say) ends the sweep with its error in
// the taker's thread, however long the taker had been waiting for its run.
TEST(Sweep, AWorkersFailureIsThrownWhereTheRunsAreTaken) {
  ReorderBuffer buffer(4, 0);
  std::jthread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    buffer.Fail(std::make_exception_ptr(std::bad_alloc()));
  });
  const SweepHandler ignore{
      .Step = [](const SweepRow&, const GenerationRow&) {},
      .Row = [](const SweepRow&) {},
      .FewerJobs = {},
      .Idle = {}};
  EXPECT_THROW(buffer.Take(0, SweepRow{}, ignore), std::bad_alloc);
  EXPECT_FALSE(buffer.WaitForRoom(1));
}
