/*
 * Measures a land into a generation's row, doing only the work that the asked measures and long
 * tables need. Counts that serve two measures are made once, and the rows of both long tables go
 * into the same row.Long, told apart by Table. The land is only read; persistence comes from what
 * Start and Advanced gathered before.
 */
#include "RowMeasures.h"

#include "Correlation.h"

namespace {

void AddSizes(std::vector<LongEntry>& rows, int group,
              const std::vector<SizeCount>& sizes) {
  for (const SizeCount& size : sizes) {
    rows.push_back({.Table = LongTable::ClusterSizes,
                    .Group = static_cast<std::uint8_t>(group),
                    .Key = size.Size,
                    .Value = static_cast<double>(size.Count)});
  }
}

}  // namespace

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
  const bool domain = asked_.Has(Measure::Domain);
  const bool correlation = tables_.Has(LongTable::Correlation);
  if (domain || correlation) {
    DomainLengths lengths;
    for (int group = 0; group < 2; ++group) {
      // These sums serve both the domain length and the curve, so asking for both still sums the
      // land once per group.
      const CorrelationSums sums = CorrelationOf(land, group);
      (group == 0 ? lengths.A : lengths.B) = DomainLength(sums);
      // An absent group has no rows.
      const std::int32_t people =
          group == 0 ? land.PopulationA : land.PopulationB;
      // The group's domain length is already set here, so going on early skips only its long rows.
      if (!correlation || people == 0) {
        continue;
      }
      const std::vector<double> curve = CorrelationCurve(sums);
      for (std::size_t r = 0; r < curve.size(); ++r) {
        row.Long.push_back({.Table = LongTable::Correlation,
                            .Group = static_cast<std::uint8_t>(group),
                            .Key = static_cast<std::int32_t>(r),
                            .Value = curve[r]});
      }
    }
    if (domain) {
      row.Domains = lengths;
    }
  }
  if (tables_.Has(LongTable::ClusterSizes)) {
    const ClusterSizes sizes = CountClusterSizes(land);
    AddSizes(row.Long, 0, sizes.A);
    AddSizes(row.Long, 1, sizes.B);
  }
}
