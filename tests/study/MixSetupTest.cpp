// The mix set-up: the land drawn cell by cell with the chances asked for,
// and a sweep's design over the mix, point by point.
#include "MixSetup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "LandGrid.h"
#include "Replay.h"
#include "Sweep.h"

namespace {

// One row of the table below. A and B are percentages of the whole land, and what they leave of
// 100 stays empty. A row that gives no Shape runs on the default-made LandShape.
struct MixCase {
  const char* Name;
  int A;
  int B;
  LandShape Shape{};
};

// GoogleTest finds this by its parameter type and shows the case's name in a failure instead of
// the struct's raw bytes.
void PrintTo(const MixCase& c, std::ostream* out) { *out << c.Name; }

class Mixes : public testing::TestWithParam<MixCase> {};

// Cell i takes the (i + 1)-th draw after seeding, found here by jumping the
// generator there rather than stepping it.
TEST_P(Mixes, DrawEachCellsGroupFromItsOwnDraw) {
  constexpr std::uint32_t Seed = 20261217;
  Land land(GetParam().Shape);
  // The next layer is filled with B beforehand so that a write to it by the set-up would show in
  // the comparison after the loop.
  SetNextCells(land, Filled(land, CellState::GroupB));
  RandomSource random;
  MixedPeople(land, random, Seed, GetParam().A, GetParam().B);
  // A second source with the same seed stays at its start during the loop, so each cell's jump is
  // measured from the seeded state and not from the cell before.
  RandomSource seeded;
  SeedRandom(seeded, Seed);
  const Land::Layer cells = CurrentCells(land);
  std::int32_t groupA = 0;
  std::int32_t groupB = 0;
  for (int i = 0; i < land.Cells(); ++i) {
    // Cell 0 takes the state after one step, not the seeded state itself, hence the + 1.
    const RandomJump jump = JumpOf(static_cast<std::uint64_t>(i) + 1);
    const int draw =
        ValueOfState(seeded.State * jump.Multiplier + jump.Increment) % 100;
    // The draw is 0 to 99 and the groups take ranges from the bottom: at 33 and 33, draws 0 to 32
    // give A, 33 to 65 give B and 66 to 99 leave the cell empty.
    const CellState expected = draw < GetParam().A ? CellState::GroupA
                               : draw < GetParam().A + GetParam().B
                                   ? CellState::GroupB
                                   : CellState::Empty;
    ASSERT_EQ(cells[i], static_cast<std::uint8_t>(expected)) << "cell " << i;
    groupA += expected == CellState::GroupA ? 1 : 0;
    groupB += expected == CellState::GroupB ? 1 : 0;
  }
  EXPECT_EQ(land.PopulationA, groupA);
  EXPECT_EQ(land.PopulationB, groupB);
  EXPECT_EQ(land.Iterations, 0);
  EXPECT_EQ(NextCells(land), Filled(land, CellState::GroupB))
      << "the next layer is left alone";
  // Moves the untouched source on by one draw for each cell. The states agree only if the set-up
  // drew for every cell, also at 0 and 0 percent, where no draw can place anybody.
  SkipRandom(seeded, static_cast<std::uint32_t>(land.Cells()));
  EXPECT_EQ(random.State, seeded.State) << "one draw a cell";
}

INSTANTIATE_TEST_SUITE_P(
    Percentages, Mixes,
    testing::Values(MixCase{"Empty", 0, 0}, MixCase{"AllA", 100, 0},
                    MixCase{"AllB", 0, 100}, MixCase{"Thirds", 33, 33},
                    MixCase{"SparseA", 2, 60}, MixCase{"Full", 45, 55},
                    MixCase{"ThirdsOnASmallLand", 33, 33, {7, 5}},
                    MixCase{"ThirdsOnALongLand", 33, 33, {4096, 3}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The design's points come sliders outer, then A's percentages, then B's,
// each point's seeds inner, and every run is the replayed run of its mix.
TEST(MixSweep, RunsEveryPointInTheDesignsOrder) {
  SweepPlan plan;
  plan.Sliders = {0, 7};
  plan.APercents = {10, 40};
  plan.BPercents = {25, 50};
  plan.FirstSeed = 3;
  plan.LastSeed = 4;
  plan.Generations = 25;
  // Two workers may finish runs out of order; the rows must still come in the design's order.
  plan.Jobs = 2;
  plan.Start = {.Setup = SetupKind::Mix};
  const std::vector<SweepRow> rows = RunSweep(plan);
  // Two sliders, two percentages of A, two of B and two seeds make 16 runs. This must hold before
  // rows are indexed below.
  ASSERT_EQ(rows.size(), 16U);
  std::size_t i = 0;
  for (const int slider : plan.Sliders) {
    for (const int a : plan.APercents) {
      for (const int b : plan.BPercents) {
        // The row index moves with the seed and is not reset between points: slider 7, A 10, B 50,
        // seed 4 is row 8 + 0 + 2 + 1 = 11.
        for (std::uint32_t seed = 3; seed <= 4; ++seed, ++i) {
          const SweepRow& row = rows[i];
          EXPECT_EQ(
              row.Point,
              (DesignPoint{.Slider = slider, .APercent = a, .BPercent = b}));
          EXPECT_EQ(row.Seed, seed);
          RunPlan mix;
          mix.Setup = SetupKind::Mix;
          mix.Seed = seed;
          mix.APercent = a;
          mix.BPercent = b;
          mix.Slider = slider;
          RunState run = StartRun(mix);
          for (int generation = 0; generation < 25; ++generation) {
            Advance(run);
          }
          EXPECT_EQ(row.FinalA, run.TheLand.PopulationA)
              << Described(row.Point);
          EXPECT_EQ(row.FinalB, run.TheLand.PopulationB)
              << Described(row.Point);
        }
      }
    }
  }
  // Eight points, each with the two seeds 3 and 4.
  EXPECT_EQ(RunsByPoint(plan), std::vector<std::uint64_t>(8, 2));
}

}  // namespace
