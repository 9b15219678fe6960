#include <pybind11/stl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Arrays.h"
#include "Bindings.h"
#include "CsvColumns.h"
#include "Interruption.h"
#include "Parameters.h"
#include "PlanFacts.h"
#include "PlanSpec.h"
#include "Replay.h"
#include "RunBounds.h"
#include "StepDesign.h"
#include "Table.h"

namespace py = pybind11;

namespace {

// The bytes this machine's memory holds.
std::uint64_t MemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? static_cast<std::uint64_t>(pages) *
                                     static_cast<std::uint64_t>(page)
                               : std::numeric_limits<std::uint64_t>::max();
}

// From `generation` to the next of the generations `every` apart from
// `first`.
std::int64_t ToNextDue(std::int64_t generation, std::int64_t first,
                       std::int64_t every) {
  return (every - (generation - first) % every) % every;
}

// How many of the generations from `next` to `last` are `every` apart from
// `first`.
std::uint64_t DueFrom(std::int64_t next, std::int64_t last, std::int64_t first,
                      std::int64_t every) {
  if (next > last) {
    return 0;
  }
  const std::int64_t offset = ToNextDue(next, first, every);
  if (offset > last - next) {
    return 0;
  }
  return static_cast<std::uint64_t>((last - next - offset) / every) + 1;
}

// A column of a run's rows as it is made: whole numbers, or real ones with
// NaN where empty; its kind is its cells'.
class RowsColumn {
 public:
  RowsColumn(const CsvColumn<GenerationRow>& column, std::uint64_t rows)
      : value_(column.Value) {
    if (value_(GenerationRow{}).Of == TableValue::Kind::Real) {
      values_ = std::make_shared<std::vector<double>>();
    }
    std::visit([&](const auto& values) { values->reserve(rows); }, values_);
  }

  void Add(const GenerationRow& row) {
    const TableValue value = value_(row);
    if (auto* wholes = std::get_if<Wholes>(&values_)) {
      // Every row kept carries the measures asked for.
      (*wholes)->push_back(value.Whole);
    } else {
      std::get<Reals>(values_)->push_back(
          value.Present ? value.Number
                        : std::numeric_limits<double>::quiet_NaN());
    }
  }

  Table::Numbers Made() && {
    return std::visit([](auto& values) { return Table::Numbers(values); },
                      values_);
  }

 private:
  using Wholes = std::shared_ptr<std::vector<std::int64_t>>;
  using Reals = std::shared_ptr<std::vector<double>>;

  TableValue (*value_)(const GenerationRow&);
  std::variant<Wholes, Reals> values_ =
      std::make_shared<std::vector<std::int64_t>>();
};

// A run from a land as the lab's run makes it from a saved land, handed to
// Python in parts: its rows every `every` generations from the first (1:
// all), or at the log rule's or the listed generations, the lands every
// `landsEvery` generations from the first (0: none), and the state at the
// part's end. The whole run is one part; a streamed run has parts of at most a
// number of rows, each ending where the next part's first row is due, the last
// at the run's end. The rows are kept once, as the arrays Python is handed.
// Each part computes without the GIL.
class RunParts {
 public:
  // `slider`, the thresholds, `every`, `everyLog` (the log rule's points
  // a decade, in place of `every`), `landsEvery` and `at` (the rows'
  // generations listed, in place of both) None where not given.
  RunParts(const RunState& start, const py::object& slider,
           const py::object& aSurvivesWith, const py::object& bDiesWith,
           const py::int_& generations,
           const std::vector<std::string>& measures, const py::object& every,
           const py::object& landsEvery, const py::object& everyLog,
           const py::object& at)
      : plan_(Plan(start, slider, aSurvivesWith, bDiesWith, generations)),
        asked_(Parameters::Measures(measures)),
        columns_(RowColumns(asked_)),
        kept_(KeptOf(every, everyLog, at, plan_.Generations)),
        landsEvery_(StepOf(landsEvery, "lands_every", 0)),
        first_(FirstGeneration(plan_)),
        last_(first_ + plan_.Generations),
        rows_(kept_.Every, kept_.At, first_),
        replay_(plan_, asked_) {}
  RunParts(const RunParts&) = delete;
  RunParts& operator=(const RunParts&) = delete;

  // The run's facts as JSON text, for its rows' sidecars.
  std::string Runs() const { return JsonText(RunFacts(plan_, asked_)); }

  // The next part, of at most `most` rows: (rows, lands or None, the state
  // at its end); None after the last.
  py::object Take(std::uint64_t most) {
    if (!replay_.Going()) {
      return py::none();
    }
    const std::int64_t from = Upcoming();
    const std::uint64_t due = rows_.DueIn(from, last_);
    const std::uint64_t rows = std::min(most, due);
    // The part's generations: up to the next part's first row.
    const std::int64_t to =
        rows == due ? last_ : rows_.NthDueFrom(from, rows) - 1;
    const std::uint64_t lands =
        landsEvery_ > 0 ? DueFrom(from, to, first_, landsEvery_) : 0;
    Reserve(rows, lands);
    std::vector<RowsColumn> columns;
    for (const CsvColumn<GenerationRow>& column : columns_) {
      columns.emplace_back(column, rows);
    }
    std::vector<std::uint8_t> kept;
    const auto cells =
        static_cast<std::size_t>(replay_.State().TheLand.Cells());
    kept.reserve(lands * cells);
    {
      Interruption interruption;
      while (replay_.Going() && Upcoming() <= to) {
        const std::int64_t generation = Upcoming();
        const bool due = rows_.Due(generation);
        const GenerationRow row = replay_.Next(due);
        made_ = generation;
        if (due) {
          for (RowsColumn& column : columns) {
            column.Add(row);
          }
        }
        if (landsEvery_ > 0 && Due(generation, landsEvery_)) {
          kept.resize(kept.size() + cells);
          StoreCurrentCells(replay_.State().TheLand,
                            kept.data() + kept.size() - cells);
        }
        interruption.Check();
      }
    }
    std::vector<const char*> names;
    std::vector<Table::Numbers> numbers;
    for (std::size_t column = 0; column < columns_.size(); ++column) {
      names.push_back(columns_[column].Name);
      numbers.push_back(std::move(columns[column]).Made());
    }
    Table table;
    table.AddNumbers(std::move(names), std::move(numbers));
    return py::make_tuple(
        std::move(table),
        landsEvery_ > 0 ? py::object(LandsArray(
                              std::move(kept), replay_.State().TheLand.Shape()))
                        : py::none(),
        replay_.State());
  }

 private:
  static RunPlan Plan(const RunState& start, const py::object& slider,
                      const py::object& aSurvivesWith,
                      const py::object& bDiesWith,
                      const py::int_& generations) {
    Parameters parameters("land");
    return parameters.Checked([&] {
      RunSpec wanted;
      wanted.Start.Land = SavedLand{.State = start};
      wanted.Slider = parameters.Maybe(slider, PlanField::Slider);
      wanted.ASurvivesWith =
          parameters.Maybe(aSurvivesWith, PlanField::ASurvivesWith);
      wanted.BDiesWith = parameters.Maybe(bDiesWith, PlanField::BDiesWith);
      wanted.Generations =
          parameters.Whole(generations, PlanField::Generations);
      return RunPlanOf(wanted);
    });
  }

  // The rows kept, as a sweep's step rows: every Every generations (1:
  // all), or with 0 those of At after the first, by the log rule or
  // listed.
  struct Kept {
    std::int64_t Every = 1;
    std::vector<std::int64_t> At;
  };
  static Kept KeptOf(const py::object& every, const py::object& everyLog,
                     const py::object& at, std::int64_t generations) {
    Parameters parameters("land");
    return parameters.Checked([&] {
      if (!at.is_none() && !(every.is_none() && everyLog.is_none())) {
        throw Refused(PlanField::At, PlanProblem::AtWithEvery);
      }
      if (!everyLog.is_none()) {
        const std::int64_t perDecade =
            parameters.Whole(everyLog, PlanField::Every);
        if (perDecade < LeastPerDecade || perDecade > MostPerDecade) {
          throw OutOfRange(PlanField::Every, perDecade, LeastPerDecade,
                           MostPerDecade);
        }
        return Kept{.Every = 0, .At = LogGenerations(perDecade, generations)};
      }
      if (!at.is_none()) {
        return Kept{.Every = 0,
                    .At = ListedSteps(parameters.Wholes(at, PlanField::At),
                                      generations)};
      }
      return Kept{.Every = StepOf(every, "every", 1)};
    });
  }

  // A step of rows or of lands, as a sweep's steps are; `otherwise` for
  // None.
  static std::int64_t StepOf(const py::object& every, const char* name,
                             std::int64_t otherwise) {
    return every.is_none()
               ? otherwise
               : Parameters::InRange(every, name, LeastEvery, MostGenerations);
  }

  // The generation of the next row (only while the replay goes).
  std::int64_t Upcoming() const { return made_ ? *made_ + 1 : first_; }
  bool Due(std::int64_t generation, std::int64_t every) const {
    return (generation - first_) % every == 0;
  }

  // A part that this machine's memory cannot hold is refused before it
  // is made, rather than ending the process when memory runs out.
  void Reserve(std::uint64_t rows, std::uint64_t lands) const {
    const long double bytes =
        static_cast<long double>(rows) * 8 * columns_.size() +
        static_cast<long double>(lands) *
            static_cast<long double>(replay_.State().TheLand.Cells());
    if (bytes <= static_cast<long double>(MemoryBytes())) {
      return;
    }
    const std::string text =
        "run: " + std::to_string(rows) + " rows of " +
        std::to_string(columns_.size()) + " columns" +
        (lands > 0 ? " and " + std::to_string(lands) + " lands" : "") +
        " take " + std::to_string(static_cast<std::uint64_t>(bytes)) +
        " bytes, more than the " + std::to_string(MemoryBytes()) +
        " bytes of this machine's memory" +
        ": keep rows every so many generations (every=) or take them as "
        "they come (stream=True)";
    PyErr_SetString(PyExc_MemoryError, text.c_str());
    throw py::error_already_set();
  }

  RunPlan plan_;
  MeasureSet asked_;
  std::vector<CsvColumn<GenerationRow>> columns_;
  Kept kept_;
  std::int64_t landsEvery_;
  std::int64_t first_;
  std::int64_t last_;
  StepSchedule rows_;  // of kept_
  Replay replay_;
  std::optional<std::int64_t> made_;  // the generation of the last row made
};

}  // namespace

void BindRun(py::module_& module) {
  py::class_<RunParts>(module, "RunParts")
      .def(py::init<const RunState&, const py::object&, const py::object&,
                    const py::object&, const py::int_&,
                    const std::vector<std::string>&, const py::object&,
                    const py::object&, const py::object&, const py::object&>())
      .def("take", &RunParts::Take)
      .def("runs", &RunParts::Runs);
}
