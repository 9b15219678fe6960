/*
 * Plays a plan generation by generation: the first Next gives the start's own row without
 * advancing or lowering left_, and each later one advances the land once.
 */
#include "Replay.h"

Replay::Replay(const RunPlan& plan, MeasureSet measures)
    : run_(StartRun(plan)), measures_(measures), left_(plan.Generations) {}

GenerationRow Replay::Next(bool measured) {
  GenerationRow row;
  if (!started_) {
    started_ = true;
    measures_.Start(run_.TheLand);
    row = StartRow(run_);
  } else {
    --left_;
    row = Advance(run_);
    measures_.Advanced(run_.TheLand);
  }
  if (measured) {
    // `measured` skips only the filling in; measures_ is still told of each generation passed
    // over.
    measures_.Fill(run_.TheLand, row);
  }
  return row;
}

void ReplayRun(
    const RunPlan& plan,
    const std::function<void(const RunState&, const GenerationRow&)>& each,
    MeasureSet measures) {
  Replay replay(plan, measures);
  while (replay.Going()) {
    const GenerationRow row = replay.Next();
    each(replay.State(), row);
  }
}
