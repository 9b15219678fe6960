#include "Replay.h"

#include "RowMeasures.h"

void ReplayRun(
    const RunPlan& plan,
    const std::function<void(const RunState&, const GenerationRow&)>& each,
    MeasureSet measures) {
  RunState run = StartRun(plan);
  RowMeasures measured(measures);
  measured.Start();
  GenerationRow row = StartRow(run);
  measured.Fill(run.TheLand, row);
  each(run, row);
  // Counted so that no counter can overflow, whatever plan.Generations is.
  for (std::int64_t done = 0; done < plan.Generations; ++done) {
    row = Advance(run);
    measured.Advanced(run.TheLand);
    measured.Fill(run.TheLand, row);
    each(run, row);
  }
}
