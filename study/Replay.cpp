#include "Replay.h"

void ReplayRun(
    const RunPlan& plan,
    const std::function<void(const RunState&, const GenerationRow&)>& each) {
  RunState run = StartRun(plan);
  each(run, StartRow(run));
  // Counted so that no counter can overflow, whatever plan.Generations is.
  for (std::int64_t done = 0; done < plan.Generations; ++done) {
    const GenerationRow row = Advance(run);
    each(run, row);
  }
}
