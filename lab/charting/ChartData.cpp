/*
 * Gathers what the charts draw, keeping the largest population seen next to the decimated or
 * counted values.
 */
#include "ChartData.h"

#include <algorithm>

// The span is widened to at least one generation: 5..5 becomes 5..6. The decimators are built from
// last_, so it must stay declared before them.
PopulationSeries::PopulationSeries(std::int64_t first, std::int64_t last,
                                   bool logX, int columns)
    : first_(first),
      last_(std::max(last, first + 1)),
      logX_(logX),
      groupA_(first, last_, columns,
              logX ? Decimated::Scale::Logarithmic : Decimated::Scale::Linear),
      groupB_(first, last_, columns,
              logX ? Decimated::Scale::Logarithmic : Decimated::Scale::Linear) {
}

void PopulationSeries::Add(std::int64_t generation, std::int32_t groupA,
                           std::int32_t groupB) {
  groupA_.Add(generation, groupA);
  groupB_.Add(generation, groupB);
  most_ = std::max({most_, groupA, groupB});
}

void SweepFinals::Add(const SweepRow& row) {
  // A design point's first row makes its entry.
  Counts& counts = points_[row.Point];
  ++counts.A[row.FinalA];
  ++counts.B[row.FinalB];
  most_ = std::max({most_, row.FinalA, row.FinalB});
}
