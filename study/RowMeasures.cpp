/*
 * Fills in only the measures asked for: pairs and clusters from the given land, persistence from
 * what was gathered earlier.
 */
#include "RowMeasures.h"

void RowMeasures::Fill(const Land& land, GenerationRow& row) const {
  if (asked_.Has(Measure::Pairs)) {
    row.Pairs = CountPairs(land);
  }
  if (asked_.Has(Measure::Persistence)) {
    row.Unchanged = persistence_.Unchanged();
  }
  if (asked_.Has(Measure::Clusters)) {
    row.Clusters = CountClusters(land);
  }
}
