// "Run", "Step" and "Stop" in the built program under a private X server.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ProgramFixture.h"

namespace {

using std::chrono::milliseconds;

TEST_F(RealWindow, RunCountsAndStopStops) {
  Click(RandomPeopleButton);
  Click(RunButton);
  EXPECT_GT(GenerationAbove(100), 100) << "counting while it runs";
  Click(StopButton);
  // The click can return before the program has acted on it, so the number is taken once three
  // reads about 100 ms apart agree.
  const int stopped = SettledGeneration();
  EXPECT_GT(stopped, 100);
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(SettledGeneration(), stopped);
}

TEST_F(RealWindow, CloseDuringARunKeepsItWorkingAndStopEndsTheProgram) {
  Click(AllGroupBButton);
  Click(RunButton);
  const int before = GenerationAbove(10);
  x.RequestClose();
  // The floor moves with the count already read: from 11 the box must pass 111, which a count
  // standing still after the close request would not reach.
  EXPECT_GT(GenerationAbove(before + 100), before + 100)
      << "still running after the close request";
  EXPECT_TRUE(program.Running());
  Click(StopButton);
  EXPECT_EQ(program.WaitForExit(std::chrono::seconds(10)), 0);
}

TEST_F(RealWindow, CloseWhileIdleEndsTheProgram) {
  x.RequestClose();
  EXPECT_EQ(program.WaitForExit(std::chrono::seconds(10)), 0);
}

TEST_F(RealWindow, ThousandsOfStepsThenRunAndStopLeaveItAliveAndIdle) {
  Click(AllGroupBButton);
  EXPECT_EQ(GenerationText("0"), "0");
  for (int i = 0; i < 3000; ++i) {
    Click(StepButton);
  }
  Click(RunButton);
  // A step adds one, so the clicks alone bring the count to 3000 at most, and a higher number
  // shows that the run itself is counting.
  EXPECT_GT(GenerationAbove(3000), 3000);
  Click(StopButton);
  const int stopped = SettledGeneration();
  EXPECT_TRUE(program.Running());
  Click(EmptyLandButton);
  EXPECT_EQ(GenerationText("0"), "0");
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(SettledGeneration(), 0)
      << "idle: nothing counts on after " << stopped;
}

TEST_F(RealWindow, WaitingAfterStepUsesNextToNoProcessor) {
  Click(AllGroupBButton);
  Click(StepButton);
  // Seeing the 1 first keeps the work of the step out of the ticks measured below.
  EXPECT_EQ(GenerationText("1"), "1");
  const long start = program.ProcessorTicks();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long used = program.ProcessorTicks() - start;
  // With 100 ticks to the second, the second slept may use at most 9.
  EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 10) << "at most a tenth of a core";
}

}  // namespace
