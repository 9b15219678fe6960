#pragma once

#include <cstdint>
#include <functional>

#include "Advance.h"
#include "Measures.h"
#include "RowMeasures.h"
#include "RunPlan.h"

// The plan's run, a row at a time: Next gives the row of the starting
// generation first (0 after a set-up, the saved one after a saved land;
// nothing changed, no draws), then that of every generation after it, in
// order, until the plan's generations are made.
class Replay {
 public:
  Replay(const RunPlan& plan, MeasureSet measures);

  // Whether a row is left to make.
  bool Going() const { return !started_ || left_ > 0; }
  // The next row, carrying the measures asked for where `measured` (they
  // cost more than a generation: a row that is not kept need not have
  // them). Only while Going().
  GenerationRow Next(bool measured = true);
  // The run as the last row has it.
  const RunState& State() const { return run_; }

 private:
  RunState run_;
  RowMeasures measures_;
  bool started_ = false;
  // Generations left to make: counted so that no counter can overflow,
  // whatever the plan's generations are.
  std::int64_t left_;
};

// Calls `each` with the state and the row of every row of the plan's run,
// as Replay makes them, every row carrying the `measures` asked for.
void ReplayRun(
    const RunPlan& plan,
    const std::function<void(const RunState&, const GenerationRow&)>& each,
    MeasureSet measures = {});
