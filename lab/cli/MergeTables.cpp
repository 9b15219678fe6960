#include "MergeTables.h"

#include <optional>
#include <utility>
#include <vector>

#include "CsvRows.h"
#include "Design.h"
#include "InputError.h"
#include "SweepProducts.h"
#include "SweepTables.h"
#include "TableColumns.h"

namespace {

// A part's table read by its columns' names, wherever the header has them:
// each column's place is found once, and a part without one of those the
// table needs is refused.
class NamedColumns {
 public:
  explicit NamedColumns(const CsvRows& rows)
      : rows_(rows), header_(rows.Header()) {
    std::size_t start = 0;
    for (std::size_t comma = 0; comma != std::string::npos; start = comma + 1) {
      comma = header_.find(',', start);
      names_.push_back(header_.substr(start, comma - start));
    }
  }

  const std::string& Header() const { return header_; }

  std::size_t operator[](const std::string& name) const {
    for (std::size_t at = 0; at < names_.size(); ++at) {
      if (names_[at] == name) {
        return at;
      }
    }
    rows_.Fail("has no '" + name + "' column, which such a table has");
  }

  DesignColumns Design(bool mix) const {
    DesignColumns columns{.Slider = (*this)["slider"]};
    if (mix) {
      columns.APercent = (*this)["a_percent"];
      columns.BPercent = (*this)["b_percent"];
    }
    return columns;
  }

 private:
  const CsvRows& rows_;
  std::string header_;
  std::vector<std::string> names_;
};

// Reads every part's rows, in order, with what `each` makes of the part
// and the places of its columns.
template <typename Each>
void ReadParts(const std::vector<TablePart>& parts, const Each& each) {
  for (const TablePart& part : parts) {
    const CsvRows rows("merge", *part.Input);
    const NamedColumns columns(rows);
    const auto read = each(rows, columns);
    rows.Read(columns.Header(), read);
  }
}

void MergeSummary(const std::vector<TablePart>& parts, bool mix, Output& out) {
  SweepJoin join({});
  ReadParts(parts, [&](const CsvRows& rows, const NamedColumns& columns) {
    return [&, design = columns.Design(mix), ending = columns["ending"],
            count = columns["count"]](const CsvFields& fields) {
      join.Add(SummaryRow{.Point = PointField(rows, fields, design),
                          .Ending = rows.Ending(fields, ending),
                          .Count = rows.Whole<std::uint64_t>(fields, count)});
    };
  });
  WriteSummary(out, join.Summary(), mix);
}

void MergeSurvival(const std::vector<TablePart>& parts, bool mix, Output& out) {
  SweepJoin join({});
  for (const TablePart& part : parts) {
    const SweepDesign design = DesignOf(part.Runs);
    const std::vector<DesignPoint> points = DesignPoints(design);
    const std::vector<std::uint64_t> runs = RunsByPoint(design);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      join.AddRuns(points[i], runs[i]);
    }
  }
  ReadParts(parts, [&](const CsvRows& rows, const NamedColumns& columns) {
    return [&, design = columns.Design(mix), group = columns["group"],
            generation = columns["generation"],
            died = columns["died"]](const CsvFields& fields) {
      join.Add(SurvivalRow{
          .Point = PointField(rows, fields, design),
          .Group = rows.Group(fields, group),
          .Generation = rows.Whole<std::int64_t>(fields, generation),
          .Died = rows.Whole<std::uint64_t>(fields, died)});
    };
  });
  WriteSurvival(out, join.Survival(), mix);
}

void MergeStats(const std::vector<TablePart>& parts, bool mix, Output& out) {
  WriteStatsHeader(out, false, mix);
  SweepJoin join(StatsWriter(out, mix));
  ReadParts(parts, [&](const CsvRows& rows, const NamedColumns& columns) {
    return [&, design = columns.Design(mix), generation = columns["generation"],
            group = columns["group"], people = columns["people"],
            runs = columns["runs"]](const CsvFields& fields) {
      join.Add(PeopleCountRow{
          .Point = PointField(rows, fields, design),
          .Generation = rows.Whole<std::int64_t>(fields, generation),
          .Group = rows.Group(fields, group),
          .People = rows.Whole<std::int32_t>(fields, people),
          .Runs = rows.Whole<std::uint64_t>(fields, runs)});
    };
  });
  join.Finish();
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
