/*
 * Turns a sweep's runs and step rows into CSV lines, and checks lines already written against what
 * the plan says they hold. A line begins with the run columns, which the constructor picks once
 * from the plan's axes, and goes on with the columns of its own table. The fault methods split the
 * text and compare the number of fields before they index into them, then return the first fault
 * as words, or an empty string. RowFault and StepFault work out from the line's position which run
 * it belongs to, while LongFault leaves the run's fields to its caller. Remade runs one simulation
 * again and builds its lines with the same methods.
 */
#include "SweepLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

#include "DecimalText.h"
#include "Endings.h"
#include "Groups.h"
#include "StepDesign.h"
#include "SweepWorker.h"

namespace {

// Splits at every comma and knows no quoting. There is always one more field than there are
// commas: "a,,b" gives "a", "" and "b", and an empty text gives one empty field. The views point
// into the characters behind `text`, which have to outlive them.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // At the last field `comma` is npos, so the length asked for is more than what is left, and
    // substr stops at the end of the text.
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) {
      return fields;
    }
    start = comma + 1;
  }
}

// A whole number as the sweep writes one that is never negative: no sign,
// no leading zero, and within the range of a row's numbers.
bool IsCount(std::string_view field) {
  // Eighteen digits reach at most 999999999999999999, which fits a signed 64-bit number, so
  // CountOf cannot overflow on a field that passed here.
  constexpr std::size_t MostDigits = 18;
  return !field.empty() && field.size() <= MostDigits &&
         std::all_of(field.begin(), field.end(),
                     [](char c) { return c >= '0' && c <= '9'; }) &&
         (field == "0" || field.front() != '0');
}

// A real number as the sweep writes one, the shortest text that reads back
// as it, or nothing for one that is empty.
bool IsDecimal(std::string_view field) {
  if (field.empty()) {
    return true;
  }
  double value = 0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  // from_chars may stop early, as at the "x" of "1.5x", and it also reads "inf" and "nan", so both
  // are ruled out here. Writing the value again refuses other spellings of the same number, such
  // as "1.50" for 1.5.
  return error == std::errc() && stop == end && std::isfinite(value) &&
         DecimalText(value) == field;
}

// Needs a field that IsCount accepted, as it checks neither digits nor length itself. "407" goes
// through 4 and 40 to 407.
std::int64_t CountOf(std::string_view field) {
  std::int64_t value = 0;
  for (const char digit : field) {
    value = value * 10 + (digit - '0');
  }
  return value;
}

std::string Its(const char* column, const std::string& what) {
  return std::string("its ") + column + " " + what;
}

// Callers return on a fault from here before they index into the fields, so a short line is never
// read past its end.
std::string FieldsFault(std::size_t fields, std::size_t columns) {
  return fields == columns
             ? std::string()
             : "it has " + std::to_string(fields) +
                   " fields, the sweep's rows " + std::to_string(columns);
}

// Whether the field of each of `columns`, from `first` on, is a number of
// its column's kind: a count, or a decimal.
std::string NumbersFault(const std::vector<std::string_view>& fields,
                         std::size_t first, const auto& columns) {
  for (std::size_t at = 0; at < std::size(columns); ++at) {
    const std::string_view field = fields[first + at];
    // The kind is asked of the column's value for a default row, so a column has to give the same
    // kind whatever row it is given.
    if (columns[at].Value({}).Of == TableValue::Kind::Real) {
      if (!IsDecimal(field)) {
        return Its(columns[at].Name, "is not a decimal");
      }
    } else if (!IsCount(field)) {
      return Its(columns[at].Name, "is not a count");
    }
  }
  return {};
}

}  // namespace

SweepLines::SweepLines(const SweepPlan& plan)
    : plan_(plan),
      runColumns_(Chosen(RunKeyColumns, AxesOf(plan))),
      stepColumns_(RowColumns(plan.Measures)) {}

std::string SweepLines::RowsHeader() const {
  return CsvHeader(runColumns_) + "," + CsvHeader(SweepFinalColumns);
}

std::string SweepLines::StepsHeader() const {
  return CsvHeader(runColumns_) + "," + CsvHeader(stepColumns_);
}

std::string SweepLines::Row(const SweepRow& row) const {
  return CsvLine(runColumns_, row) + "," + CsvLine(SweepFinalColumns, row);
}

std::string SweepLines::StepLine(const SweepRow& run,
                                 const GenerationRow& step) const {
  return CsvLine(runColumns_, run) + "," + CsvLine(stepColumns_, step);
}

std::uint64_t SweepLines::StepsPerRun() const { return ::StepsPerRun(plan_); }

std::string SweepLines::LongHeader(LongTable table) const {
  return CsvHeader(runColumns_) + "," + CsvHeader(ColumnsOf(table));
}

std::string SweepLines::LongLines(LongTable table, const SweepRow& run,
                                  const GenerationRow& step) const {
  std::string lines;
  // The run's fields are the same for every row of the step, so they are made into text once. A
  // step without rows in this table gives an empty string.
  const std::string start = CsvLine(runColumns_, run) + ",";
  for (const LongRow& row : LongRowsOf(table, step)) {
    lines += start + CsvLine(ColumnsOf(table), row) + "\n";
  }
  return lines;
}

// The comma at the end closes the last run field, so that a line ending its run fields in 70 does
// not pass for one that ends them in 7.
std::string SweepLines::LongRunStart(std::uint64_t run) const {
  return CsvLine(runColumns_, RunOf(plan_, RunsOf(plan_).First + run)) + ",";
}

std::string SweepLines::LongFault(LongTable table,
                                  std::string_view text) const {
  const std::vector<std::string_view> fields = Fields(text);
  const std::span<const CsvColumn<LongRow>> columns = ColumnsOf(table);
  const std::size_t runColumns = runColumns_.size();
  if (std::string fault =
          FieldsFault(fields.size(), runColumns + columns.size());
      !fault.empty()) {
    return fault;
  }
  // generation, group, then the key and its value.
  if (!IsCount(fields[runColumns])) {
    return Its(columns[0].Name, "is not a count");
  }
  const std::string_view group = fields[runColumns + 1];
  if (group != GroupNames[0] && group != GroupNames[1]) {
    return Its(columns[1].Name, "is no group");
  }
  // The generation and the group were checked above, so both the fields and the columns skip two,
  // which keeps each field paired with its own column.
  return NumbersFault(fields, runColumns + 2, columns.subspan(2));
}

// The fields of the run's design point and seed, the first of every line;
// `fields` has as many as the line's columns.
std::string SweepLines::RunFault(
    std::uint64_t run, const std::vector<std::string_view>& fields) const {
  const SweepRow row = RunOf(plan_, RunsOf(plan_).First + run);
  for (std::size_t at = 0; at < runColumns_.size(); ++at) {
    // Compared as text and not as numbers, so the same value spelt otherwise is a fault too.
    const std::string expected = Text(runColumns_[at].Value(row));
    if (fields[at] != expected) {
      return Its(runColumns_[at].Name,
                 "should be " + (expected.empty() ? "empty" : expected));
    }
  }
  return {};
}

std::string SweepLines::RowFault(std::uint64_t line,
                                 std::string_view text) const {
  const std::vector<std::string_view> fields = Fields(text);
  const std::size_t runColumns = runColumns_.size();
  if (std::string fault =
          FieldsFault(fields.size(), runColumns + SweepFinalColumns.size());
      !fault.empty()) {
    return fault;
  }
  if (std::string fault = RunFault(line, fields); !fault.empty()) {
    return fault;
  }
  // final_a, final_b, generations, ended_at, ended_because, period.
  const std::string_view* finals = &fields[runColumns];
  const auto name = [](std::size_t at) { return SweepFinalColumns[at].Name; };
  // Only the first two finals are checked by kind alone. The other four depend on the plan or on
  // each other and are checked one by one below.
  if (std::string fault = NumbersFault(fields, runColumns,
                                       std::span(SweepFinalColumns).first(2));
      !fault.empty()) {
    return fault;
  }
  const std::int64_t first = FirstGeneration(plan_.Start);
  // The generation a run ends at follows from the plan: starting at 1 with 50 generations, it has
  // to be "51".
  const std::string last = std::to_string(first + plan_.Generations);
  if (finals[2] != last) {
    return Its(name(2), "should be " + last);
  }
  const std::string_view endedAt = finals[3];
  const std::string_view because = finals[4];
  const std::string_view period = finals[5];
  // An empty field is allowed here, for a run that did not end early. IsCount comes first because
  // CountOf relies on it, and both ends of the range are included.
  if (!endedAt.empty() && (!IsCount(endedAt) || CountOf(endedAt) < first ||
                           CountOf(endedAt) > first + plan_.Generations)) {
    return Its(name(3), "is no generation of the run");
  }
  // Unended is passed over, so its name is refused if written out: a run without an ending has an
  // empty field instead.
  const auto ending = std::find_if(
      EndingNames.begin(), EndingNames.end(), [&](const EndingName& one) {
        return one.Reason != EndedBecause::Unended && because == one.Name;
      });
  if (!because.empty() && ending == EndingNames.end()) {
    return Its(name(4), "is no ending");
  }
  if (endedAt.empty() != because.empty()) {
    return Its(name(3), std::string("and its ") + name(4) + " disagree");
  }
  // With an empty `because` the search found nothing and `ending` is the end iterator, so it must
  // not be read.
  const EndedBecause reason =
      because.empty() ? EndedBecause::Unended : ending->Reason;
  const bool repeats =
      reason == EndedBecause::StoodStill || reason == EndedBecause::Cycled;
  // A period belongs to the two repeating endings and to no other, so the first test fails both a
  // missing and a surplus one. It then has to be a count above 0, and exactly 1 for a run that
  // stood still.
  if (period.empty() == repeats ||
      (repeats && (!IsCount(period) || period == "0")) ||
      (reason == EndedBecause::StoodStill && period != "1")) {
    return Its(name(5), std::string("does not go with its ") + name(4));
  }
  if ((reason == EndedBecause::DiedOutA && finals[0] != "0") ||
      (reason == EndedBecause::DiedOutB && finals[1] != "0")) {
    return Its(name(reason == EndedBecause::DiedOutA ? 0 : 1),
               std::string("does not go with its ") + name(4));
  }
  return {};
}

std::string SweepLines::StepFault(std::uint64_t line,
                                  std::string_view text) const {
  const std::vector<std::string_view> fields = Fields(text);
  const std::size_t runColumns = runColumns_.size();
  if (std::string fault =
          FieldsFault(fields.size(), runColumns + stepColumns_.size());
      !fault.empty()) {
    return fault;
  }
  const std::uint64_t perRun = StepsPerRun();
  if (std::string fault = RunFault(line / perRun, fields); !fault.empty()) {
    return fault;
  }
  const std::string generation = std::to_string(FirstGeneration(plan_.Start) +
                                                NthStep(plan_, line % perRun));
  if (fields[runColumns] != generation) {
    return Its(RunColumns[0].Name, "should be " + generation);
  }
  return NumbersFault(fields, runColumns + 1,
                      std::span(stepColumns_).subspan(1));
}

// `run` counts within the plan's part, so the part's first index is added: run 3 of a part that
// starts at 200 is run 203.
SweepLines::RunLines SweepLines::Remade(std::uint64_t run) const {
  const std::uint64_t index = RunsOf(plan_).First + run;
  const SweepRow of = RunOf(plan_, index);
  RunLines lines;
  const std::optional<SweepRow> row =
      MakeRun(plan_, index, [&](StepChunk&& steps) {
        // The step lines take their run fields from `of`, as the finished row exists only after
        // MakeRun returns. Tables the plan does not ask for keep an empty string in `Long`.
        for (const GenerationRow& step : steps) {
          lines.Steps += StepLine(of, step) + "\n";
          for (const LongTableColumns& table : LongTables) {
            if (plan_.Tables.Has(table.Kind)) {
              lines.Long[static_cast<std::size_t>(table.Kind)] +=
                  LongLines(table.Kind, of, step);
            }
          }
        }
        return true;
      });
  // Without a row from MakeRun, `Row` stays empty while the steps gathered so far are kept.
  if (row) {
    lines.Row = Row(*row) + "\n";
  }
  return lines;
}
