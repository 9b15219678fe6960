// The engine's replay against the window's own code driven the same way.
#include <gtest/gtest.h>

#include <QTest>

#include "Replay.h"
#include "RunControl.h"
#include "Setups.h"
#include "Unit1.h"

namespace {

// Records the counters after each generation's commit and presses "Stop" in
// the pump of the last one, as a user would after `generations`.
class StopAfter final : public EventPump {
 public:
  // The land and flags are held by reference and must outlive the pump. The run's 64-bit
  // generation count is narrowed to int here, which the cases, at 150 generations or fewer, fit.
  StopAfter(int generations, Land& land, RunFlags& flags)
      : left_(generations), land_(land), flags_(flags) {}

  // Each call counts as one generation, whatever the pass. The count is tested after it is
  // lowered, so a pump made for 0 generations would go to -1 and not press "Stop"; the test starts
  // no run in that case.
  void PumpEvents(PumpPass /*pass*/) override {
    Counters.emplace_back(land_.PopulationA, land_.PopulationB);
    if (--left_ == 0) {
      PressStop(flags_);
    }
  }
  void WaitForEvents() override { ADD_FAILURE() << "a run never waits"; }

  // Pairs of A's and B's populations. Entry i belongs to generation i + 1, since the start is not
  // pumped.
  std::vector<std::pair<std::int32_t, std::int32_t>> Counters;

 private:
  int left_;
  Land& land_;
  RunFlags& flags_;
};

// One run, described once and carried out twice: as a plan for the replay and as clicks and key
// presses on the window. The defaults let a case name only what it needs.
struct ReplayCase {
  const char* Name;
  SetupKind Setup = SetupKind::Empty;
  std::uint32_t Seed = 0;
  int Slider = 0;
  std::vector<CellClick> Clicks;
  std::int64_t Generations = 0;

  RunPlan Plan() const {
    RunPlan plan;
    plan.Setup = Setup;
    plan.Clicks = Clicks;
    plan.Seed = Seed;
    plan.Slider = Slider;
    plan.Generations = Generations;
    return plan;
  }
};

void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.Name; }

class ReplayMatchesTheWindow : public testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayMatchesTheWindow, GenerationByGeneration) {
  const RunPlan plan = GetParam().Plan();
  // Overwritten at each row, so after the replay it holds the land of the last generation, or the
  // start's if there are none.
  Land replayed;
  std::vector<GenerationRow> rows;
  ReplayRun(plan, [&](const RunState& run, const GenerationRow& row) {
    replayed = run.TheLand;
    rows.push_back(row);
  });

  Land land;
  RandomSource random;
  // The window's source starts from seed 1. Set-ups that take no seed draw on from here, so the
  // two sides agree only if the replay starts them from the same state.
  SeedRandom(random, 1);
  RunFlags flags;
  TForm1 form(land, random, flags);
  switch (plan.Setup) {
    case SetupKind::Empty:
      form.ButtonEmptyLandClick();
      break;
    case SetupKind::GroupA:
      form.ButtonAllGroupAClick();
      break;
    case SetupKind::GroupB:
      form.ButtonAllGroupBClick();
      break;
    case SetupKind::Random:
      RandomPeople(land, random, form, plan.Seed);
      break;
    // FAIL also returns from the test, so a mix case would not go on to compare an unprepared
    // window.
    case SetupKind::Mix:
      FAIL() << "the window has no mix set-up";
  }
  for (const CellClick& click : plan.Clicks) {
    // Cells are 10 pixels wide and high, and the + 5 aims at the middle: cell {46, 40} is pressed
    // at 465, 405.
    form.PaintBox1MouseDown(Qt::LeftButton, {}, click.X * 10 + 5,
                            click.Y * 10 + 5);
  }
  form.TrackBarRandomness->setFocus();
  // The slider is moved by key events, one step to the right for each press, so the window's own
  // handling sets the birth chance.
  for (int step = 0; step < plan.Slider; ++step) {
    QTest::keyClick(form.TrackBarRandomness, Qt::Key_Right);
  }
  StopAfter pump(plan.Generations, land, flags);
  RunContext run{land, random, form, flags, pump};
  // Without generations the pump would never press "Stop", so the run is not started and only the
  // prepared lands are compared.
  if (plan.Generations > 0) {
    PressRun(run);
  }

  EXPECT_EQ(CurrentCells(replayed), CurrentCells(land));
  EXPECT_EQ(replayed.PopulationA, land.PopulationA);
  EXPECT_EQ(replayed.PopulationB, land.PopulationB);
  // Shows that the key presses and the plan's Slider came to the same birth chance, even where no
  // generation is run.
  EXPECT_EQ(replayed.BirthThreshold, land.BirthThreshold);
  EXPECT_EQ(replayed.Iterations, land.Iterations);
  // The replay gives a row for the start as well, so it has one more than the pump's counters. It
  // is asserted because the loop reads rows[i + 1].
  ASSERT_EQ(rows.size(), pump.Counters.size() + 1);
  for (std::size_t i = 0; i < pump.Counters.size(); ++i) {
    EXPECT_EQ(rows[i + 1].Generation, static_cast<int>(i + 1));
    EXPECT_EQ(rows[i + 1].GroupA, pump.Counters[i].first)
        << "generation " << i + 1;
    EXPECT_EQ(rows[i + 1].GroupB, pump.Counters[i].second)
        << "generation " << i + 1;
  }
}

// Each click moves a cell one step on from empty to A to B and back to empty. Two clicks on {0, 0}
// of the empty land thus leave a B, one on an all-A land a B, and two on an all-B land an A.
INSTANTIATE_TEST_SUITE_P(
    Runs, ReplayMatchesTheWindow,
    testing::Values(ReplayCase{.Name = "StartUpLandWithClicks",
                               .Setup = SetupKind::Empty,
                               .Slider = 3,
                               .Clicks = {{0, 0}, {0, 0}, {50, 50}, {99, 99}},
                               .Generations = 60},
                    ReplayCase{.Name = "AllGroupAWithAHandPlacedB",
                               .Setup = SetupKind::GroupA,
                               .Clicks = {{10, 10}},
                               .Generations = 5},
                    ReplayCase{.Name = "AllGroupBWithHoles",
                               .Setup = SetupKind::GroupB,
                               .Slider = 10,
                               .Clicks = {{1, 1}, {2, 2}, {2, 2}},
                               .Generations = 20},
                    ReplayCase{.Name = "RandomAtFullBirth",
                               .Setup = SetupKind::Random,
                               .Seed = 1765843200U,
                               .Generations = 150},
                    ReplayCase{.Name = "RandomEditedAtHalfBirth",
                               .Setup = SetupKind::Random,
                               .Seed = 42U,
                               .Slider = 5,
                               .Clicks = {{7, 3}, {46, 40}},
                               .Generations = 150},
                    ReplayCase{.Name = "RandomWithNoGenerations",
                               .Setup = SetupKind::Random,
                               .Seed = 7U,
                               .Slider = 2,
                               .Clicks = {{5, 5}},
                               .Generations = 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Replay, RowsCountChangesAndDraws) {
  std::vector<GenerationRow> rows;
  RunPlan plan;
  plan.Clicks = {{40, 40}};
  plan.Generations = 2;
  ReplayRun(plan, [&](const RunState&, const GenerationRow& row) {
    rows.push_back(row);
  });
  // The start and two generations.
  ASSERT_EQ(rows.size(), 3U);
  // A lone A: it dies and its eight neighbours are born, one draw each.
  EXPECT_EQ(rows[1].CellsChanged, 9);
  EXPECT_EQ(rows[1].Draws, 8);
  EXPECT_EQ(rows[1].GroupA, 8);
  // Row 0 is the start itself: the clicked A is in its population but does not count as a changed
  // cell.
  EXPECT_EQ(rows[0].CellsChanged, 0);
  EXPECT_EQ(rows[0].GroupA, 1);
}

}  // namespace
