#include "RowMeasures.h"

void RowMeasures::Fill(const Land& land, GenerationRow& row) const {
  // The derived measures' columns are made of these counts.
  if (asked_.Has(Measure::Pairs) || asked_.Has(Measure::Interface)) {
    row.Pairs = CountPairs(land);
  }
  if (asked_.Has(Measure::Persistence)) {
    row.Unchanged = persistence_.Unchanged();
  }
  if (asked_.Has(Measure::Clusters) || asked_.Has(Measure::Segregation)) {
    row.Clusters = CountClusters(land);
  }
}
