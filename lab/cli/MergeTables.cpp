#include "MergeTables.h"

#include <QJsonArray>
#include <algorithm>
#include <map>

#include "CsvRows.h"
#include "Endings.h"
#include "InputError.h"
#include "SweepTables.h"
#include "TableColumns.h"

namespace {

// A part's field, for reading its sidecar's seeds as a row's.
template <typename Number>
Number SidecarWhole(const CsvFields& fields, std::size_t at) {
  return CsvRows("merge", "its sidecar").Whole<Number>(fields, at);
}

// The part's runs at each of its sweep's slider positions, from its
// sidecar's facts.
std::map<int, std::uint64_t> RunsAt(const QJsonObject& runs) {
  SweepPlan plan;
  for (const QJsonValue slider : runs["sliders"].toArray()) {
    plan.Sliders.push_back(slider.toInt());
  }
  // "A..B" or "A,B,C", as the sweep wrote it; empty for a start without
  // seeds.
  const std::string seeds = runs["seeds"].toString().toStdString();
  const std::size_t dots = seeds.find("..");
  plan.Start.Setup = seeds.empty() ? SetupKind::Empty : SetupKind::Random;
  if (dots != std::string::npos) {
    const CsvFields span = {seeds.substr(0, dots), seeds.substr(dots + 2)};
    plan.FirstSeed = SidecarWhole<std::uint32_t>(span, 0);
    plan.LastSeed = SidecarWhole<std::uint32_t>(span, 1);
  } else if (!seeds.empty()) {
    // Only their number matters here.
    plan.SeedList.resize(
        static_cast<std::size_t>(std::count(seeds.begin(), seeds.end(), ',')) +
        1);
  }
  const QJsonObject shard = runs["shard"].toObject();
  plan.Part =
      Shard{.Index = static_cast<std::int64_t>(shard["part"].toDouble()),
            .Count = static_cast<std::int64_t>(shard["parts"].toDouble())};
  std::map<int, std::uint64_t> at;
  const std::vector<std::uint64_t> counts = RunsBySlider(plan);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    at[plan.Sliders[i]] += counts[i];
  }
  return at;
}

void MergeSummary(const std::vector<TablePart>& parts, Output& out) {
  EndingTally endings;
  for (const TablePart& part : parts) {
    const CsvRows rows("merge", part.Path);
    rows.Read(CsvHeader(SummaryColumns), [&](const CsvFields& fields) {
      endings.Add(rows.Whole<int>(fields, 0), rows.Ending(fields, 1),
                  rows.Whole<std::uint64_t>(fields, 3));
    });
  }
  WriteSummary(out, endings);
}

void MergeSurvival(const std::vector<TablePart>& parts, Output& out) {
  SurvivalTally survivals;
  for (const TablePart& part : parts) {
    for (const auto& [slider, runs] : RunsAt(part.Runs)) {
      if (runs > 0) {
        survivals.AddRuns(slider, runs);
      }
    }
    const CsvRows rows("merge", part.Path);
    rows.Read(CsvHeader(SurvivalColumns), [&](const CsvFields& fields) {
      survivals.AddDeaths(rows.Whole<int>(fields, 0), rows.Group(fields, 1),
                          rows.Whole<std::int64_t>(fields, 2),
                          rows.Whole<std::uint64_t>(fields, 4));
    });
  }
  WriteSurvival(out, survivals);
}

void MergeStats(const std::vector<TablePart>& parts, Output& out) {
  SeedStatsTally tally;
  WriteStatsHeader(out, false);
  for (const TablePart& part : parts) {
    const CsvRows rows("merge", part.Path);
    rows.Read(CsvHeader(PeopleCountColumns), [&](const CsvFields& fields) {
      const PeopleCountRow count{
          .Slider = rows.Whole<int>(fields, 0),
          .Generation = rows.Whole<std::int64_t>(fields, 1),
          .Group = rows.Group(fields, 2),
          .People = rows.Whole<std::int32_t>(fields, 3),
          .Runs = rows.Whole<std::uint64_t>(fields, 4)};
      // A slider position's runs are contiguous over the parts.
      if (!tally.Empty() && tally.Slider() != count.Slider) {
        WriteStats(out, tally, false);
      }
      tally.Add(count);
    });
  }
  WriteStats(out, tally, false);
  out.Commit();
}

}  // namespace

bool IsTable(const std::string& option) {
  return option == SummaryOption || option == SurvivalOption ||
         option == StatsOption;
}

void MergeTable(const std::string& option, const std::vector<TablePart>& parts,
                Output& out) {
  if (option == SummaryOption) {
    MergeSummary(parts, out);
  } else if (option == SurvivalOption) {
    MergeSurvival(parts, out);
  } else {
    MergeStats(parts, out);
  }
}
