/*
 * Builds the summary, survival or statistics table of a whole sweep from the tables of its shards,
 * by adding up their counts instead of copying rows. MergeTable picks the reader for the option;
 * ReadParts then goes through the parts, NamedColumns finds each column's place in that part's
 * header, and a function made for the part turns each row into a typed one for SweepJoin. The
 * joined result goes to the table writers. The design and its swept axes are taken from the first
 * part, so the parts must already be known to belong to one sweep.
 */
#include "MergeTables.h"

#include <QJsonArray>
#include <QJsonValue>
#include <optional>
#include <utility>
#include <vector>

#include "Captions.h"
#include "CsvRows.h"
#include "Design.h"
#include "InputError.h"
#include "Measures.h"
#include "SidecarKeys.h"
#include "SweepProducts.h"
#include "SweepTables.h"
#include "TableColumns.h"

namespace {

// A part's table read by its columns' names, wherever the header has them:
// each column's place is found once, and a part without one of those the
// table needs is refused.
class NamedColumns {
 public:
  // `rows` is kept by reference for its error reports, so it must outlive this object.
  explicit NamedColumns(const CsvRows& rows)
      : rows_(rows), header_(rows.Header()) {
    std::size_t start = 0;
    // The step runs before the test, so the last name is stored before the loop ends. For
    // "slider,count", the first comma is at 6 and gives "slider"; the search from 7 finds none,
    // gives "count" and stops the loop.
    for (std::size_t comma = 0; comma != std::string::npos; start = comma + 1) {
      comma = header_.find(',', start);
      names_.push_back(header_.substr(start, comma - start));
    }
  }

  const std::string& Header() const { return header_; }

  // A linear search, made once per column and part, not per row; if a name occurs twice, the first
  // place wins.
  std::size_t operator[](const std::string& name) const {
    for (std::size_t at = 0; at < names_.size(); ++at) {
      if (names_[at] == name) {
        return at;
      }
    }
    // No return follows, so Fail must not come back.
    rows_.Fail("has no '" + name + "' column, which such a table has");
  }

  DesignColumns Design(const SweepDesign& design) const {
    const SweptAxes axes = AxesOf(design);
    // The layout for this design is the starting point; the places the part's own header gives
    // then replace it, so a part's columns may stand in another order.
    DesignColumns columns = LeadingColumns(design);
    columns.Slider = (*this)["slider"];
    // A column is looked up only if its axis was swept; for an axis that was not, a part without
    // the column is not refused. Mix covers both percentages and Sizes both sides.
    const auto named = [&](bool axis, std::optional<std::size_t>& column,
                           const char* name) {
      if (axis) {
        column = (*this)[name];
      }
    };
    named(axes.Mix, columns.APercent, "a_percent");
    named(axes.Mix, columns.BPercent, "b_percent");
    named(axes.Sizes, columns.Width, "width");
    named(axes.Sizes, columns.Height, "height");
    named(axes.ASurvivesWith, columns.ASurvivesWith, "a_survives_with");
    named(axes.BDiesWith, columns.BDiesWith, "b_dies_with");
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
    // `each` runs once per part and looks up its columns there, so a missing column is reported
    // before a row is read. The function it returns may hold `rows` by reference, because it is
    // used only within this turn of the loop.
    const auto read = each(rows, columns);
    rows.Read(columns.Header(), read);
  }
}

void MergeSummary(const std::vector<TablePart>& parts,
                  const SweepDesign& design, Output& out) {
  SweepJoin join({});
  ReadParts(parts, [&](const CsvRows& rows, const NamedColumns& columns) {
    // Inside the returned function `design` means the places of the design's columns in this part,
    // not the SweepDesign of the same name outside. Counts for the same point and ending add up: 3
    // in one shard and 2 in another make 5.
    return [&, design = columns.Design(design), ending = columns["ending"],
            count = columns["count"]](const CsvFields& fields) {
      join.Add(SummaryRow{.Point = PointField(rows, fields, design),
                          .Ending = rows.Ending(fields, ending),
                          .Count = rows.Whole<std::uint64_t>(fields, count)});
    };
  });
  WriteSummary(out, join.Summary(), AxesOf(design));
}

// The generations the parts' runs were followed over.
FollowUp FollowUpOf(const QJsonObject& runs) {
  // The last generation is counted from the first: a first generation of 50 and 200 generations
  // give 50 to 250.
  const std::int64_t first = FirstGenerationOf(runs);
  return {.First = first,
          .Last = first + static_cast<std::int64_t>(
                              runs[RunsKey::Generations].toDouble())};
}

// The parts' survival tables joined: the whole's survival, or with
// `summary` its survival summary.
void MergeSurvival(const std::vector<TablePart>& parts,
                   const SweepDesign& design, bool summary, Output& out) {
  SweepJoin join({});
  // Survival rows tell only how many died, so the number of runs at each point must come from the
  // sidecars, before the rows are read.
  for (const TablePart& part : parts) {
    // The part's runs still name its shard, so these are the runs of this part alone. Both lists
    // follow the order of the same design, which is why one index serves both.
    const SweepDesign partDesign = DesignOf(part.Runs);
    const std::vector<DesignPoint> points = DesignPoints(partDesign);
    const std::vector<std::uint64_t> runs = RunsByPoint(partDesign);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      join.AddRuns(points[i], runs[i]);
    }
  }
  ReadParts(parts, [&](const CsvRows& rows, const NamedColumns& columns) {
    return [&, design = columns.Design(design), group = columns["group"],
            generation = columns["generation"],
            died = columns["died"]](const CsvFields& fields) {
      join.Add(SurvivalRow{
          .Point = PointField(rows, fields, design),
          .Group = rows.Group(fields, group),
          .Generation = rows.Whole<std::int64_t>(fields, generation),
          .Died = rows.Whole<std::uint64_t>(fields, died)});
    };
  });
  // The parts agree on their generations, having been compared as one sweep, so the first speaks
  // for all.
  const FollowUp span =
      parts.empty() ? FollowUp{} : FollowUpOf(parts.front().Runs);
  // Both tables are made from the same joined deaths and runs; the flag only chooses what is
  // written.
  if (summary) {
    WriteSurvivalSummary(out, join.SurvivalSummary(span), AxesOf(design));
  } else {
    WriteSurvival(out, join.Survival(span), AxesOf(design));
  }
}

// What the parts' step rows measure, as their runs facts say.
MeasureSet MeasuresOf(const QJsonObject& runs) {
  MeasureSet measures;
  // An absent list reads as empty, and MergeStats then expects the people's counts. A name that
  // MeasureNamed does not know is passed over.
  for (const QJsonValue name : runs[RunsKey::Measures].toArray()) {
    if (const auto measure = MeasureNamed(name.toString().toStdString())) {
      measures.Add(*measure);
    }
  }
  return measures;
}

// The people's counts, as parts without measures write them.
void ReadPeopleCounts(const std::vector<TablePart>& parts,
                      const SweepDesign& design, SweepJoin& join) {
  ReadParts(parts, [&](const CsvRows& rows, const NamedColumns& columns) {
    return
        [&, design = columns.Design(design), generation = columns["generation"],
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
}

// Every column's counts, as parts with measures write them.
void ReadValueCounts(const std::vector<TablePart>& parts,
                     const SweepDesign& design, MeasureSet measures,
                     SweepJoin& join) {
  // The columns that these measures allow, worked out once for all parts.
  const auto named = RowColumns(measures);
  ReadParts(parts, [&](const CsvRows& rows, const NamedColumns& columns) {
    return
        [&, design = columns.Design(design), generation = columns["generation"],
         column = columns["column"], value = columns["value"],
         runs = columns["runs"]](const CsvFields& fields) {
          // `name` is pointed at the matching entry of `named`, not at the row's own text, and
          // stays null when the row names some other column.
          const char* name = nullptr;
          for (const auto& one : named) {
            if (fields[column] == one.Name) {
              name = one.Name;
            }
          }
          // The null test comes first, so that Add is not called without a column; a row that Add
          // turns down gets the same refusal.
          if (name == nullptr ||
              !join.Add(ValueCountRow{
                  .Point = PointField(rows, fields, design),
                  .Generation = rows.Whole<std::int64_t>(fields, generation),
                  .Column = name,
                  .Value = rows.Real(fields, value),
                  .Runs = rows.Whole<std::uint64_t>(fields, runs)})) {
            rows.Fail(
                "names a column that is not group_a, group_b or one of "
                "the measures' columns");
          }
        };
  });
}

void MergeStats(const std::vector<TablePart>& parts, const SweepDesign& design,
                Output& out) {
  // The measures decide both the header and the shape of the parts' rows: a count for every column
  // with them, the people's counts without.
  const MeasureSet measures =
      parts.empty() ? MeasureSet{} : MeasuresOf(parts.front().Runs);
  WriteStatsHeader(out, false, AxesOf(design), measures);
  SweepJoin join(StatsWriter(out, AxesOf(design), measures), measures);
  if (measures.Any()) {
    ReadValueCounts(parts, design, measures, join);
  } else {
    ReadPeopleCounts(parts, design, join);
  }
  // The join writes its statistics into `out` through the StatsWriter it was given, so Commit has
  // to wait until Finish has returned.
  join.Finish();
  out.Commit();
}

}  // namespace

// Other kinds of output are joined as plain rows. A new table option has to be added here and in
// MergeTable, whose last branch takes whatever is left for --stats.
bool IsTable(const std::string& option) {
  return option == SummaryOption || option == SurvivalOption ||
         option == StatsOption || option == SurvivalSummaryOption;
}

void MergeTable(const std::string& option, const std::vector<TablePart>& parts,
                Output& out) {
  const SweepDesign design =
      parts.empty() ? SweepDesign{} : DesignOf(parts.front().Runs);
  if (option == SummaryOption) {
    MergeSummary(parts, design, out);
  } else if (option == SurvivalOption) {
    MergeSurvival(parts, design, false, out);
  } else if (option == SurvivalSummaryOption) {
    MergeSurvival(parts, design, true, out);
  } else {
    MergeStats(parts, design, out);
  }
}
