/*
 * Turns the CSV rows of a sweep into chart points: a design point, a generation, a middle value
 * and, where there is one, a band around it. There are two routes to the same kind of point. One
 * reads rows that are already summarised and picks out the columns of the value and its band; the
 * other feeds raw per-run rows to a tally, one design point at a time, and converts what the tally
 * returns. Both work out from the header which columns can be drawn and refuse others before any
 * row is read. Rows for which the caller's pointOf gives no design point are skipped.
 */
#include "PlotMeasures.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Groups.h"
#include "InputError.h"
#include "MeasureStats.h"
#include "SeedStats.h"
#include "SentenceList.h"
#include "TableColumns.h"

namespace {

// The header's names, in order.
std::vector<std::string> NamesOf(const std::string& header) {
  // For "a,b" the first pass finds the comma at 1 and takes "a"; the second finds none, and the
  // overlong count is clipped by substr to give "b". An empty header gives one empty name, not an
  // empty list.
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t comma = 0; comma != std::string::npos; start = comma + 1) {
    comma = header.find(',', start);
    names.push_back(header.substr(start, comma - start));
  }
  return names;
}

// Being noreturn, it lets callers carry on below it as if the column were known to be drawable.
// The summary's name appears only when there are columns to list.
[[noreturn]] void RefuseColumn(const std::string& column,
                               const std::vector<std::string>& drawable,
                               const char* summary) {
  throw InputError(
      "--y: '" + Echoed(column) + "' is no column " +
      (drawable.empty()
           ? std::string("of this file that can be drawn; a sweep with "
                         "--measures has them")
           : std::string("this file can draw the ") + summary +
                 " of: " + SentenceList(drawable, "or")));
}

const char* SummaryName(MeasureSummary summary) {
  return summary == MeasureSummary::Median ? "median" : "mean";
}

// A group's people over the seeds as drawn.
MeasurePoint PeopleDrawn(const DesignPoint& point, std::int64_t generation,
                         const PeopleStats& people, std::uint64_t runs,
                         MeasureSummary summary) {
  // Mean carries the middle value under either summary, so with Median it holds the median and the
  // quartiles become the band.
  MeasurePoint drawn{.Point = point, .Generation = generation};
  if (summary == MeasureSummary::Median) {
    drawn.Mean = people.Median;
    drawn.Low = people.Q1;
    drawn.High = people.Q3;
    return drawn;
  }
  drawn.Mean = people.Mean;
  // Without an interval the point is still drawn, only with Low and High left as they were.
  if (const auto interval = MeanInterval(people.Mean, people.Sd, runs)) {
    drawn.Low = interval->first;
    drawn.High = interval->second;
  }
  return drawn;
}

// The place in AllMeasureColumns of the measure column `name`.
std::optional<std::size_t> MeasureColumnNamed(const std::string& name) {
  // The place is returned, not the column, because the tally is told by place which measure to
  // summarise. The match is exact.
  for (std::size_t i = 0; i < AllMeasureColumns.size(); ++i) {
    if (name == AllMeasureColumns.at(i).Name) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace

MeasureSummary ParseSummaryOf(const std::string& text) {
  if (text.empty() || text == "mean") {
    return MeasureSummary::Mean;
  }
  if (text == "median") {
    return MeasureSummary::Median;
  }
  throw InputError("--summary-of: expected mean or median, got '" +
                   Echoed(text) + "'");
}

std::string MeasureTitle(const std::string& column) {
  // A stats file names the people's column by the bare group name and step rows put "group_"
  // before it; both spellings get the same title, so the two charts read alike.
  for (std::size_t group = 0; group < GroupNames.size(); ++group) {
    if (column == GroupNames.at(group) ||
        column == std::string("group_") + GroupNames.at(group)) {
      return group == 0 ? "people of group A" : "people of group B";
    }
  }
  return column;
}

std::vector<MeasurePoint> StatsMeasurePoints(const CsvRows& rows,
                                             const std::string& header,
                                             const MeasureWanted& wanted,
                                             const RowPoint& pointOf) {
  const std::vector<std::string> names = NamesOf(header);
  const auto has = [&](const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  const bool median = wanted.Summary == MeasureSummary::Median;
  // The columns of the value and its band's two edges, by the summary.
  const std::array<const char*, 3> ends =
      median ? std::array{"_median", "_q1", "_q3"}
             : std::array{"_mean", "_low", "_high"};
  std::vector<std::string> drawable;
  for (const std::string& name : names) {
    // binder has no suffix and no band, so the test below would not find it; it is offered only
    // with the mean.
    if (!median && name == "binder") {
      drawable.push_back(name);
    }
    // Only the value's own column is considered, so a measure is listed once and not again for its
    // edges.
    if (!name.ends_with(ends[0])) {
      continue;
    }
    // With the mean, "x_mean" has 6 characters and the suffix 5, which leaves the stem "x".
    const std::string stem = name.substr(0, name.size() - std::strlen(ends[0]));
    const bool people = std::find(GroupNames.begin(), GroupNames.end(), stem) !=
                        GroupNames.end();
    // A value is offered only with what its band needs: both edge columns or, for a group's
    // people, the deviation from which the mean's interval is computed.
    if ((has(stem + ends[1]) && has(stem + ends[2])) ||
        (people && has(stem + "_sd"))) {
      drawable.push_back(stem);
    }
  }
  const std::string& y = wanted.Column;
  if (std::find(drawable.begin(), drawable.end(), y) == drawable.end()) {
    // This comes before the general refusal so that asking for binder's median is explained, not
    // answered with a list of other columns.
    if (median && y == "binder") {
      throw InputError(
          "--summary-of: binder is one value of the seeds as a whole, "
          "with no median");
    }
    RefuseColumn(y, drawable, SummaryName(wanted.Summary));
  }
  const std::size_t generationAt =
      rows.Column(header, NamedIn(StatsColumns, "generation"));
  const std::size_t runsAt = rows.Column(header, NamedIn(StatsColumns, "runs"));
  const bool binder = y == "binder";
  const bool people =
      std::find(GroupNames.begin(), GroupNames.end(), y) != GroupNames.end();
  // The column wanted is a stem, so "a" with the mean reads "a_mean"; binder is read under its own
  // name.
  const std::size_t valueAt = rows.Column(header, binder ? y : y + ends[0]);
  // A group's mean has its interval made from its deviation.
  const bool fromSd = people && !median;
  // For a group's mean this is the place of the deviation, not of a lower edge. The zeros here and
  // below only fill the variable: the branches in the reader never use them.
  const std::size_t lowAt =
      binder ? 0 : rows.Column(header, y + (fromSd ? "_sd" : ends[1]));
  const std::size_t highAt =
      binder || fromSd ? 0 : rows.Column(header, y + ends[2]);
  std::vector<MeasurePoint> points;
  rows.Read(header, [&](const CsvFields& fields) {
    const std::optional<DesignPoint> point = pointOf(fields);
    const std::optional<double> value = rows.MaybeReal(fields, valueAt);
    // Where no run had a value.
    if (!point || !value) {
      return;
    }
    MeasurePoint drawn{
        .Point = *point,
        .Generation = rows.Whole<std::int64_t>(fields, generationAt),
        .Mean = *value};
    // The runs of the row set the interval's width together with the deviation. A row with no
    // deviation is still drawn if it has a value, but gets a band only if MeanInterval gives one.
    if (fromSd) {
      const auto interval =
          MeanInterval(*value, rows.MaybeReal(fields, lowAt),
                       rows.Whole<std::uint64_t>(fields, runsAt));
      if (interval) {
        drawn.Low = interval->first;
        drawn.High = interval->second;
      }
    } else if (!binder) {
      // The edges are taken as the row has them, so either may be absent without losing the point.
      drawn.Low = rows.MaybeReal(fields, lowAt);
      drawn.High = rows.MaybeReal(fields, highAt);
    }
    points.push_back(drawn);
  });
  return points;
}

std::vector<MeasurePoint> StepMeasurePoints(const CsvRows& rows,
                                            const std::string& header,
                                            const MeasureWanted& wanted,
                                            const RowPoint& pointOf) {
  const std::vector<std::string> names = NamesOf(header);
  std::vector<std::string> drawable;
  bool past = false;  // past the design columns and the generation
  for (const std::string& name : names) {
    // The test uses `past` as it was before this name, so "generation" itself is not offered, and
    // a design column whose name resembles a measure's is not either.
    if (past && (name.starts_with("group_") || MeasureColumnNamed(name))) {
      drawable.push_back(name);
    }
    past = past || name == "generation";
  }
  const std::string& y = wanted.Column;
  if (std::find(drawable.begin(), drawable.end(), y) == drawable.end()) {
    RefuseColumn(y, drawable, SummaryName(wanted.Summary));
  }
  // None here means that a people's column was asked for; the choice steers both what is tallied
  // and how its rows are read back.
  const std::optional<std::size_t> measure = MeasureColumnNamed(y);
  // The people's columns, which every tally counts its runs by.
  std::array<std::size_t, 2> peopleAt{};
  // This relies on places 1 and 2 of RunColumns being group A's and group B's, in that order:
  // take() picks row.B when the wanted column is the second name. Reordering that table would swap
  // or break the groups.
  std::array<const char*, 2> peopleNames{};
  for (std::size_t group = 0; group < 2; ++group) {
    peopleNames.at(group) = RunColumns.at(1 + group).Name;
    peopleAt.at(group) = rows.Column(header, peopleNames.at(group));
  }
  const std::size_t generationAt =
      rows.Column(header, NamedIn(RunColumns, "generation"));
  const std::size_t valueAt = rows.Column(header, y);
  // The braces make a list holding the one place, not a vector of that length. That is why take()
  // may read Measures.front() whenever a measure was asked for.
  SeedStatsTally tally(measure ? std::vector{*measure}
                               : std::vector<std::size_t>{});
  std::vector<MeasurePoint> points;
  // Converts the tally's rows for the design point just finished. It has to run before the next
  // point's first row is added, or the seeds of two points would be summarised together.
  const auto take = [&] {
    for (const StatsRow& row : tally.TakeRows()) {
      if (!measure) {
        const bool b = y == peopleNames[1];
        points.push_back(PeopleDrawn(row.Point, row.Generation,
                                     b ? row.B : row.A, row.Runs,
                                     wanted.Summary));
        continue;
      }
      const MeasureStats& stats = row.Measures.front();
      const bool median = wanted.Summary == MeasureSummary::Median;
      const std::optional<double> value = median ? stats.Median : stats.Mean;
      // A generation in which the measure has no summary value gives no point, so the chart has
      // nothing there instead of a zero.
      if (value) {
        points.push_back({.Point = row.Point,
                          .Generation = row.Generation,
                          .Mean = *value,
                          .Low = median ? stats.Q1 : stats.Low,
                          .High = median ? stats.Q3 : stats.High});
      }
    }
  };
  rows.Read(header, [&](const CsvFields& fields) {
    const std::optional<DesignPoint> point = pointOf(fields);
    if (!point) {
      return;
    }
    // A point's rows come together.
    if (!tally.Empty() && tally.Point() != *point) {
      take();
    }
    const auto generation = rows.Whole<std::int64_t>(fields, generationAt);
    // Each CSV row is one run at one generation, hence Runs = 1. Both groups are added even when a
    // measure is drawn, since the runs are counted by them.
    for (std::size_t group = 0; group < 2; ++group) {
      tally.Add(
          ValueCountRow{.Point = *point,
                        .Generation = generation,
                        .Column = peopleNames.at(group),
                        .Value = static_cast<double>(rows.Whole<std::int32_t>(
                            fields, peopleAt.at(group))),
                        .Runs = 1});
    }
    if (measure) {
      // A run without a value adds nothing to the measure, though its people have already counted
      // it as a run.
      if (const std::optional<double> value = rows.MaybeReal(fields, valueAt)) {
        tally.Add(ValueCountRow{.Point = *point,
                                .Generation = generation,
                                .Column = AllMeasureColumns.at(*measure).Name,
                                .Value = *value,
                                .Runs = 1});
      }
    }
  });
  // No later row follows the last design point to set off its conversion, so it is done here;
  // without this call that point would be missing from the chart.
  take();
  return points;
}
