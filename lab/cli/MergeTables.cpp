#include "MergeTables.h"

#include <QJsonArray>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>

#include "Endings.h"
#include "InputError.h"
#include "SweepTables.h"
#include "TableColumns.h"

namespace {

using Fields = std::vector<std::string>;

// Calls `each` with the fields of every row below `header`.
void ReadRows(const std::string& path, const std::string& header,
              const std::function<void(const Fields&)>& each) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) {
    throw InputError("merge: cannot read '" + Echoed(path) + "'");
  }
  if (line != header) {
    throw InputError("merge: '" + Echoed(path) +
                     "' has other columns than such a table has");
  }
  while (std::getline(file, line)) {
    Fields fields(1);
    for (const char c : line) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    each(fields);
  }
  if (file.bad()) {
    throw InputError("merge: cannot read '" + Echoed(path) + "'");
  }
}

// A part's field read as a whole number; InputError for anything else.
template <typename Number>
Number WholeField(const std::string& path, const Fields& fields,
                  std::size_t at) {
  Number value{};
  const std::string& text = at < fields.size() ? fields[at] : std::string();
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() ||
      end != text.data() + text.size()) {
    throw InputError("merge: '" + Echoed(path) +
                     "' has a row that is cut or not numbers where numbers "
                     "belong");
  }
  return value;
}

int GroupField(const std::string& path, const Fields& fields, std::size_t at) {
  for (std::size_t group = 0; group < GroupNames.size(); ++group) {
    if (at < fields.size() && fields[at] == GroupNames[group]) {
      return static_cast<int>(group);
    }
  }
  throw InputError("merge: '" + Echoed(path) + "' names a group that is not " +
                   "a or b");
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
    const Fields span = {seeds.substr(0, dots), seeds.substr(dots + 2)};
    plan.FirstSeed = WholeField<std::uint32_t>("its sidecar", span, 0);
    plan.LastSeed = WholeField<std::uint32_t>("its sidecar", span, 1);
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
    ReadRows(part.Path, CsvHeader(SummaryColumns), [&](const Fields& fields) {
      const std::string& name = fields.size() > 1 ? fields[1] : std::string();
      const EndingName* ending = nullptr;
      for (const EndingName& one : EndingNames) {
        ending = name == one.Name ? &one : ending;
      }
      if (ending == nullptr) {
        throw InputError("merge: '" + Echoed(part.Path) +
                         "' names an ending that is not one");
      }
      endings.Add(WholeField<int>(part.Path, fields, 0), ending->Reason,
                  WholeField<std::uint64_t>(part.Path, fields, 3));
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
    ReadRows(part.Path, CsvHeader(SurvivalColumns), [&](const Fields& fields) {
      survivals.AddDeaths(WholeField<int>(part.Path, fields, 0),
                          GroupField(part.Path, fields, 1),
                          WholeField<std::int64_t>(part.Path, fields, 2),
                          WholeField<std::uint64_t>(part.Path, fields, 4));
    });
  }
  WriteSurvival(out, survivals);
}

void MergeStats(const std::vector<TablePart>& parts, Output& out) {
  SeedStatsTally tally;
  WriteStatsHeader(out, false);
  for (const TablePart& part : parts) {
    ReadRows(part.Path, CsvHeader(PeopleCountColumns),
             [&](const Fields& fields) {
               const PeopleCountRow count{
                   .Slider = WholeField<int>(part.Path, fields, 0),
                   .Generation = WholeField<std::int64_t>(part.Path, fields, 1),
                   .Group = GroupField(part.Path, fields, 2),
                   .People = WholeField<std::int32_t>(part.Path, fields, 3),
                   .Runs = WholeField<std::uint64_t>(part.Path, fields, 4)};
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
