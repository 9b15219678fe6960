// Once every loop has ended and the program is idle, the screen shows the land
// as it is and the box shows its generation count: after nested loops, input
// in a burst, with and without a window manager, on a quiet machine and on
// one whose cores are busy with other work. The land is computed here from
// the same start, independently of the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "GenerationRule.h"
#include "Land.h"
#include "LandView.h"
#include "ProgramFixture.h"
#include "RandomSource.h"
#include "XSession.h"

namespace {

using std::chrono::milliseconds;

// Other work on every core, for as long as it lives.
class BusyCores {
 public:
  BusyCores() {
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    const pid_t test = getpid();
    for (long i = 0; i < cores; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        EndWithTheTest(test);
        volatile unsigned long spin = 0;
        for (;;) {
          spin = spin + 1;
        }
      }
      busy_.push_back(pid);
    }
  }
  ~BusyCores() {
    for (const pid_t pid : busy_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::vector<pid_t> busy_;
};

struct Round {
  int Number;
  bool WindowManager;
  bool Loaded;
  bool Spaced;  // the presses a moment apart, not in one burst
};

std::string RoundName(const testing::TestParamInfo<Round>& info) {
  return std::string(info.param.WindowManager ? "Openbox" : "Plain") +
         (info.param.Loaded ? "Loaded" : "Quiet") +
         (info.param.Spaced ? "Spaced" : "Burst") +
         std::to_string(info.param.Number);
}

constexpr Desktop Plain{"Plain", false, 96};
constexpr Desktop Managed{"Openbox", true, 96};

// A small pattern, as a user clicks it: a block of group B, each cell
// clicked twice, flanked by group A people, clicked once.
struct Clicked {
  int X;
  int Y;
  int Times;
};
const std::vector<Clicked> Pattern = {{10, 10, 2}, {11, 10, 2}, {12, 10, 2},
                                      {10, 11, 2}, {11, 11, 2}, {12, 11, 2},
                                      {10, 12, 2}, {11, 12, 2}, {12, 12, 2},
                                      {9, 11, 1},  {13, 11, 1}};
constexpr int SliderPosition = 3;

// The land after `generations` from that start, the program's seed and the
// slider at SliderPosition.
Land LandAfter(int generations) {
  Land land;
  RandomSource random;
  SeedRandom(random, 1);
  SetBirthThreshold(land, BirthThresholdAt(SliderPosition));
  for (const Clicked& click : Pattern) {
    for (int i = 0; i < click.Times; ++i) {
      CycleCell(land, click.X, click.Y);
    }
  }
  NullView view;
  for (int i = 0; i < generations; ++i) {
    ComputeNextGeneration(land, random);
    CommitGeneration(land, view);
  }
  return land;
}

unsigned long Colour(CellState state) {
  switch (state) {
    case CellState::Empty:
      return Grey;
    case CellState::GroupA:
      return Red;
    case CellState::GroupB:
      return Yellow;
  }
  return Navy;
}

class IdleScreen : public testing::TestWithParam<Round>,
                   private OwnServer,
                   public ProgramSession {
 protected:
  IdleScreen()
      : OwnServer(GetParam().WindowManager ? Managed : Plain),
        ProgramSession(GetParam().WindowManager ? Managed : Plain) {}

  // The cells the window shows, in scan order of the visible part: the
  // colour inside each, read in one go.
  std::vector<unsigned long> VisibleCells() {
    const Point corner = InArea(0, 0);
    const ScreenRect area{corner.X, corner.Y, 465, 401};
    const std::vector<unsigned long> pixels = x.PixelsIn(area);
    std::vector<unsigned long> cells;
    if (pixels.size() != 465U * 401U) {
      return cells;
    }
    // The last row shows one pixel of its cells.
    for (int cx = 0; cx < VisibleColumns; ++cx) {
      for (int cy = 0; cy < VisibleRows; ++cy) {
        const int row = std::min(cy * 10 + 2, 400);
        cells.push_back(
            pixels[static_cast<std::size_t>(row) * 465 + cx * 10 + 2]);
      }
    }
    return cells;
  }

  static int Differences(const std::vector<unsigned long>& shown,
                         const Land& land) {
    int differ = 0;
    for (int cx = 0; cx < VisibleColumns; ++cx) {
      for (int cy = 0; cy < VisibleRows; ++cy) {
        differ += static_cast<int>(
            shown[static_cast<std::size_t>(cx * VisibleRows + cy)] !=
            Colour(CurrentCell(land, cx, cy)));
      }
    }
    return differ;
  }

  static constexpr int VisibleColumns = 47;
  static constexpr int VisibleRows = 41;
};

TEST_P(IdleScreen, ShowsTheLandAndItsCountAfterNestedLoops) {
  std::unique_ptr<BusyCores> load;
  if (GetParam().Loaded) {
    load = std::make_unique<BusyCores>();
  }
  // The slider, by keyboard: it is seventh after "Empty Land" in the focus
  // order, and a click on a button gives the window the keyboard.
  Click(EmptyLandButton);
  ASSERT_TRUE(x.WaitForKeyboard());
  for (int i = 0; i < 7; ++i) {
    x.Keys({"Tab"});
  }
  for (int i = 0; i < SliderPosition; ++i) {
    x.Keys({"Right"});
  }
  ASSERT_EQ(BoxText(RandomnessBox, "3"), "3");
  ASSERT_TRUE(Shows(Cell(10, 10), Grey));
  for (const Clicked& click : Pattern) {
    for (int i = 0; i < click.Times; ++i) {
      Click(Cell(click.X, click.Y));
    }
  }
  // Every click has reached the land before the run: one lost or doubled
  // would change the whole run.
  const Land start = LandAfter(0);
  int unlike = -1;
  WaitUntil([&] {
    const std::vector<unsigned long> cells = VisibleCells();
    unlike = cells.size() == std::size_t{VisibleColumns * VisibleRows}
                 ? Differences(cells, start)
                 : -1;
    return unlike == 0;
  });
  ASSERT_EQ(unlike, 0) << "cells that do not show the clicked start";
  // Five loops waiting after "Step", then a run inside the innermost,
  // queued all at once or a moment apart; "Stop" a moment into the run.
  if (GetParam().Spaced) {
    for (int i = 0; i < 5; ++i) {
      Click(StepButton);
      std::this_thread::sleep_for(milliseconds(60));
    }
    Click(RunButton);
  } else {
    const Point step = OnScreen(StepButton);
    x.ClickAll({step, step, step, step, step, OnScreen(RunButton)});
  }
  std::this_thread::sleep_for(milliseconds(150));
  Click(StopButton);

  const int generations = SettledGeneration();
  ASSERT_GT(generations, 5);
  const long ticks = program.ProcessorTicks();
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_LT(program.ProcessorTicks() - ticks, sysconf(_SC_CLK_TCK) / 10)
      << "idle";
  load.reset();

  const std::vector<unsigned long> shown = VisibleCells();
  ASSERT_EQ(shown.size(), std::size_t{VisibleColumns * VisibleRows});
  const int differ = Differences(shown, LandAfter(generations));
  if (differ != 0) {
    for (int off = -3; off <= 3; ++off) {
      if (generations + off >= 0) {
        std::cout << "generation " << generations + off << ": "
                  << Differences(shown, LandAfter(generations + off))
                  << " cells differ\n";
      }
    }
  }
  EXPECT_EQ(differ, 0) << "cells that do not show the land after "
                       << generations << " generations";
  EXPECT_EQ(ReadGeneration(), generations);
}

std::vector<Round> Rounds() {
  std::vector<Round> rounds;
  for (int i = 0; i < 50; ++i) {
    rounds.push_back({i, i % 4 >= 2, i % 2 == 1, i % 8 >= 4});
  }
  return rounds;
}

INSTANTIATE_TEST_SUITE_P(Rounds, IdleScreen, testing::ValuesIn(Rounds()),
                         RoundName);

}  // namespace
