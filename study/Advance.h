#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Measures.h"
#include "RunPlan.h"
#include "StepValues.h"

// What one generation did.
struct GenerationRow {
  std::int64_t Generation = 0;
  std::int32_t GroupA = 0;
  std::int32_t GroupB = 0;
  int CellsChanged = 0;
  int Draws = 0;
  // The measures asked for, on the rows that carry them (see RowMeasures):
  // the pairs also for the interface, the clusters also for the
  // segregation, which are made of them.
  std::optional<PairCounts> Pairs;
  std::optional<std::int32_t> Unchanged;
  std::optional<ClusterCounts> Clusters;
  std::optional<DomainLengths> Domains;
  // A sweep's long tables' rows of this step (see LongTableColumns.h),
  // by table, then group, then key.
  std::vector<LongEntry> Long;

  friend bool operator==(const GenerationRow&, const GenerationRow&) = default;
};

// The row of `run` as it stands before a generation is made: its generation
// and populations, nothing changed, no draws.
GenerationRow StartRow(const RunState& run);

// The next generation of `run`: computed, committed (with no reports: see
// CommitUnwatched) and counted; returns its row. The land's own count stops
// where the window's would have to, so that no counter overflows however long
// the run.
GenerationRow Advance(RunState& run);
