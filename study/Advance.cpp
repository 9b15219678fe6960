/*
 * Steps a run by one generation and describes the result as a row, with StartRow supplying the
 * part read from the run itself.
 */
#include "Advance.h"

#include <limits>

#include "GenerationRule.h"

GenerationRow StartRow(const RunState& run) {
  return {.Generation = run.Generation,
          .GroupA = run.TheLand.PopulationA,
          .GroupB = run.TheLand.PopulationB,
          .CellsChanged = 0,
          .Draws = 0};
}

GenerationRow Advance(RunState& run) {
  Land& land = run.TheLand;
  const GenerationResult result = ComputeNextGeneration(land, run.Random);
  // Nobody watches the engine's runs: what the lab pictures, it reads from
  // the land.
  const int changed = CommitUnwatched(land);
  if (land.Iterations < std::numeric_limits<std::int32_t>::max()) {
    land.Iterations += 1;
  }
  run.Generation += 1;
  // Taken after the commit and the count, so the row carries the new generation; the zeros for
  // changes and draws are then replaced.
  GenerationRow row = StartRow(run);
  row.CellsChanged = changed;
  row.Draws = result.Draws;
  return row;
}
