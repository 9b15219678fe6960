#include "MergeTables.h"

#include <utility>
#include <vector>

#include "CsvRows.h"
#include "Design.h"
#include "Endings.h"
#include "InputError.h"
#include "SweepTables.h"
#include "TableColumns.h"

namespace {

// The part's runs at each of its sweep's design points, from its sidecar's
// facts.
std::vector<std::pair<DesignPoint, std::uint64_t>> RunsAt(
    const QJsonObject& runs) {
  const SweepPlan plan = DesignOf(runs);
  const std::vector<DesignPoint> points = DesignPoints(plan);
  const std::vector<std::uint64_t> counts = RunsByPoint(plan);
  std::vector<std::pair<DesignPoint, std::uint64_t>> at;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    at.emplace_back(points[i], counts[i]);
  }
  return at;
}

void MergeSummary(const std::vector<TablePart>& parts, bool mix, Output& out) {
  EndingTally endings;
  const std::size_t at = DesignFields(mix);
  for (const TablePart& part : parts) {
    const CsvRows rows("merge", *part.Input);
    rows.Read(
        CsvHeader(Chosen(SummaryColumns, mix)), [&](const CsvFields& fields) {
          endings.Add(PointField(rows, fields, mix), rows.Ending(fields, at),
                      rows.Whole<std::uint64_t>(fields, at + 2));
        });
  }
  WriteSummary(out, endings, mix);
}

void MergeSurvival(const std::vector<TablePart>& parts, bool mix, Output& out) {
  SurvivalTally survivals;
  const std::size_t at = DesignFields(mix);
  for (const TablePart& part : parts) {
    for (const auto& [point, runs] : RunsAt(part.Runs)) {
      if (runs > 0) {
        survivals.AddRuns(point, runs);
      }
    }
    const CsvRows rows("merge", *part.Input);
    rows.Read(CsvHeader(Chosen(SurvivalColumns, mix)),
              [&](const CsvFields& fields) {
                survivals.AddDeaths(PointField(rows, fields, mix),
                                    rows.Group(fields, at),
                                    rows.Whole<std::int64_t>(fields, at + 1),
                                    rows.Whole<std::uint64_t>(fields, at + 3));
              });
  }
  WriteSurvival(out, survivals, mix);
}

void MergeStats(const std::vector<TablePart>& parts, bool mix, Output& out) {
  SeedStatsTally tally;
  WriteStatsHeader(out, false, mix);
  const std::size_t at = DesignFields(mix);
  for (const TablePart& part : parts) {
    const CsvRows rows("merge", *part.Input);
    rows.Read(CsvHeader(Chosen(PeopleCountColumns, mix)),
              [&](const CsvFields& fields) {
                const PeopleCountRow count{
                    .Point = PointField(rows, fields, mix),
                    .Generation = rows.Whole<std::int64_t>(fields, at),
                    .Group = rows.Group(fields, at + 1),
                    .People = rows.Whole<std::int32_t>(fields, at + 2),
                    .Runs = rows.Whole<std::uint64_t>(fields, at + 3)};
                // A design point's runs are contiguous over the parts.
                if (!tally.Empty() && tally.Point() != count.Point) {
                  WriteStats(out, tally, false, mix);
                }
                tally.Add(count);
              });
  }
  WriteStats(out, tally, false, mix);
  out.Commit();
}

}  // namespace

bool IsTable(const std::string& option) {
  return option == SummaryOption || option == SurvivalOption ||
         option == StatsOption;
}

void MergeTable(const std::string& option, const std::vector<TablePart>& parts,
                Output& out) {
  const bool mix = !parts.empty() && HasMix(parts.front().Runs);
  if (option == SummaryOption) {
    MergeSummary(parts, mix, out);
  } else if (option == SurvivalOption) {
    MergeSurvival(parts, mix, out);
  } else {
    MergeStats(parts, mix, out);
  }
}
