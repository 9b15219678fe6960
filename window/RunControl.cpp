#include "RunControl.h"

#include "GenerationRule.h"
#include "VectorState.h"

namespace {

class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

void StartLoop(RunContext& run) {
  if (run.Flags.Depth >= run.MaxDepth) {
    run.Flags.StopRequested = false;
    return;
  }
  RunSimulation(run);
}

}  // namespace

void RunSimulation(RunContext& run) {
  RunFlags& flags = run.Flags;
  const DepthGuard guard(flags.Depth);
  ++flags.Begun;
  flags.StopRequested = false;
  // The loops begun when this one last pumped; none yet, so that its first
  // pump is a full pass.
  int begunAtPump = -1;
  while (!flags.StopRequested) {
    while (flags.Paused) {
      run.Pump.WaitForEvents();
    }
    // Whatever the pump ran may have left wide vector state behind.
    ClearUpperVectorState();
    if (flags.StepRequested) {
      flags.Paused = true;
      flags.StepRequested = false;
    }
    ComputeNextGeneration(run.TheLand, run.Random);
    CommitGeneration(run.TheLand, run.View);
    // A loop that began inside this one's pumping or waiting has returned,
    // as this one runs again.
    const PumpPass pass =
        flags.Begun != begunAtPump ? PumpPass::Full : PumpPass::NewOnly;
    begunAtPump = flags.Begun;
    run.Pump.PumpEvents(pass);
    run.TheLand.Iterations += 1;
    run.View.ShowIterations(run.TheLand.Iterations);
  }
}

void PressRun(RunContext& run) {
  run.Flags.StepRequested = false;
  run.Flags.Paused = false;
  StartLoop(run);
}

void PressStep(RunContext& run) {
  run.Flags.StepRequested = true;
  run.Flags.Paused = false;
  StartLoop(run);
}

void PressStop(RunFlags& flags) { flags.StopRequested = true; }
