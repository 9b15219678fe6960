#include <pybind11/stl.h>

#include <array>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "Bindings.h"
#include "Interruption.h"
#include "LongTableColumns.h"
#include "MeasureStatsColumns.h"
#include "Parameters.h"
#include "PartBytes.h"
#include "PlanFacts.h"
#include "PlanSpec.h"
#include "StepDesign.h"
#include "Sweep.h"
#include "SweepDesign.h"
#include "SweepProducts.h"
#include "Table.h"
#include "TableColumns.h"

namespace py = pybind11;

namespace {

using Seeds = std::variant<SeedSpan, std::vector<std::int64_t>>;

// A range's step, or for one beyond 64 bits the nearest that fits: its
// range's ends then lie beyond the seeds' bounds, which refuse them first.
std::int64_t StepOf(const py::object& range) {
  int overflow = 0;
  const long long step =
      PyLong_AsLongLongAndOverflow(range.attr("step").ptr(), &overflow);
  if (overflow != 0) {
    return overflow > 0 ? std::numeric_limits<std::int64_t>::max()
                        : std::numeric_limits<std::int64_t>::min();
  }
  return step;
}

// The step of `values` if they are at least two with one step between
// each and the next, not zero; none otherwise.
std::optional<std::int64_t> ProgressionStep(
    const std::vector<std::int64_t>& values) {
  if (values.size() < 2) {
    return std::nullopt;
  }
  std::int64_t step = 0;
  if (__builtin_sub_overflow(values[1], values[0], &step) || step == 0) {
    return std::nullopt;
  }
  for (std::size_t i = 2; i < values.size(); ++i) {
    std::int64_t next = 0;
    if (__builtin_sub_overflow(values[i], values[i - 1], &next) ||
        next != step) {
      return std::nullopt;
    }
  }
  return step;
}

// The seeds given: a range of any step, or values in one step (a list, an
// array), as a span, never made into values, so that a long range is
// checked by its bounds at once and the same seeds make the same plan
// however they are spelt; other values as their list.
Seeds SeedsOf(Parameters& parameters, const py::object& seeds) {
  if (PyRange_Check(seeds.ptr()) && py::bool_(seeds)) {
    return SeedSpan{
        .First = parameters.Whole(seeds[py::int_(0)], PlanField::Seeds),
        .Last = parameters.Whole(seeds[py::int_(-1)], PlanField::Seeds),
        .Step = StepOf(seeds)};
  }
  std::vector<std::int64_t> values = parameters.Wholes(seeds, PlanField::Seeds);
  if (const auto step = ProgressionStep(values)) {
    return SeedSpan{
        .First = values.front(), .Last = values.back(), .Step = *step};
  }
  return values;
}

// The sweep tolvane.sweep's parameters describe (a dict of them, by name,
// types checked: see the package), from the land `start` where given. The
// axes given as ranges are checked first by their ends, so that a long one
// out of bounds is refused before it is made into values.
SweepPlan PlanOf(const py::dict& given, const std::optional<RunState>& start) {
  const auto wanted = [&](Parameters& parameters, bool ends) {
    const auto values = [&](const char* name, PlanField field) {
      return ends ? parameters.Ends(given[name], field)
                  : parameters.Wholes(given[name], field);
    };
    SweepSpec wanted;
    if (start) {
      wanted.Start.Land = SavedLand{.State = *start};
    } else {
      const py::object setup = given["setup"];
      wanted.Start.Setup =
          parameters.Setup(setup.is_none() ? NameOf(SetupKind::Random)
                                           : setup.cast<std::string>());
    }
    wanted.Sliders = values("sliders", PlanField::Sliders);
    if (!given["a"].is_none()) {
      wanted.APercents = values("a", PlanField::APercents);
    }
    if (!given["b"].is_none()) {
      wanted.BPercents = values("b", PlanField::BPercents);
    }
    if (!given["mix"].is_none()) {
      auto& pairs = wanted.Mixes.emplace();
      for (const py::handle pair : given["mix"]) {
        pairs.emplace_back(
            parameters.Whole(pair[py::int_(0)], PlanField::Mixes),
            parameters.Whole(pair[py::int_(1)], PlanField::Mixes));
      }
    }
    if (!given["sizes"].is_none()) {
      wanted.Sizes = parameters.Sizes(given["sizes"], PlanField::Sizes);
    }
    if (!given["a_survives_with"].is_none()) {
      wanted.ASurvivesWith =
          values("a_survives_with", PlanField::ASurvivesWith);
    }
    if (!given["b_dies_with"].is_none()) {
      wanted.BDiesWith = values("b_dies_with", PlanField::BDiesWith);
    }
    if (!given["seeds"].is_none()) {
      wanted.Seeds = SeedsOf(parameters, given["seeds"]);
    }
    wanted.Generations =
        parameters.Whole(given["generations"], PlanField::Generations);
    wanted.Jobs = parameters.Maybe(given["jobs"], PlanField::Jobs);
    wanted.Every = parameters.Maybe(given["every"], PlanField::Every);
    wanted.PerDecade = parameters.Maybe(given["every_log"], PlanField::Every);
    if (!given["at"].is_none()) {
      wanted.At = values("at", PlanField::At);
    }
    wanted.Steps = wanted.Every || wanted.PerDecade || wanted.At;
    wanted.Measures = Parameters::Measures(
        given["measures"].cast<std::vector<std::string>>());
    const py::object shard = given["shard"];
    if (!shard.is_none()) {
      wanted.Part = Shard{
          .Index = parameters.Whole(shard[py::int_(0)], PlanField::Shard),
          .Count = parameters.Whole(shard[py::int_(1)], PlanField::Shard)};
    }
    return wanted;
  };
  Parameters byEnds("start");
  byEnds.Checked([&] { return SweepPlanOf(wanted(byEnds, true)); });
  Parameters parameters("start");
  SweepPlan plan = parameters.Checked(
      [&] { return SweepPlanOf(wanted(parameters, false)); });
  if (given["correlation"].cast<bool>()) {
    plan.Tables.Add(LongTable::Correlation);
  }
  if (given["cluster_sizes"].cast<bool>()) {
    plan.Tables.Add(LongTable::ClusterSizes);
  }
  return plan;
}

template <typename Row>
using Shared = std::shared_ptr<std::vector<Row>>;

template <typename Row>
Shared<Row> SharedOf(std::vector<Row>&& rows) {
  return std::make_shared<std::vector<Row>>(std::move(rows));
}

// The finals' table of `finals`: each run's design point and seed, then
// how it ended.
Table FinalsTable(const SweptAxes& axes, const Shared<SweepRow>& finals) {
  Table table;
  table.Add<SweepRow>(Chosen(RunKeyColumns, axes), finals);
  table.Add<SweepRow>(SweepFinalColumns, finals);
  return table;
}

// The step rows' table: each step's run, then the step.
Table StepsTable(const SweptAxes& axes, const MeasureSet& measures,
                 const Shared<SweepRow>& runs,
                 const Shared<GenerationRow>& steps,
                 std::shared_ptr<std::vector<std::uint32_t>> stepRuns) {
  Table table;
  table.Add<SweepRow>(Chosen(RunKeyColumns, axes), runs, std::move(stepRuns));
  table.Add<GenerationRow>(RowColumns(measures), steps);
  return table;
}

// A long table of the step rows: each of its rows' run, then the row.
Table LongTableOf(LongTable kind, const SweptAxes& axes,
                  const Shared<SweepRow>& runs,
                  const std::vector<GenerationRow>& steps,
                  const std::vector<std::uint32_t>& stepRuns) {
  auto rows = SharedOf<LongRow>({});
  auto rowRuns = std::make_shared<std::vector<std::uint32_t>>();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const LongRow& row : LongRowsOf(kind, steps[i])) {
      rows->push_back(row);
      rowRuns->push_back(stepRuns[i]);
    }
  }
  Table table;
  table.Add<SweepRow>(Chosen(RunKeyColumns, axes), runs, std::move(rowRuns));
  table.Add<LongRow>(ColumnsOf(kind), rows);
  return table;
}

template <typename Row, typename Columns>
Table TableOf(const Columns& columns, const Shared<Row>& rows) {
  Table table;
  table.Add<Row>(columns, rows);
  return table;
}

// A sweep made (or a part of it), its products as the engine made them
// and as typed rows, so that parts can be joined: the tables are views of
// these rows. `Stepped`: the runs have step rows (every), and so steps
// and stats.
struct MadeSweep {
  // The sweep (the whole one, for a merge), for its files' sidecars.
  SweepPlan Plan;
  SweptAxes Axes;
  bool Stepped = false;
  MeasureSet Measures;
  LongTableSet Long;  // the long tables asked for
  std::optional<Shard> Part;
  // The part's runs at each design point, which its survival is of.
  std::vector<std::pair<DesignPoint, std::uint64_t>> RunsAt;
  Shared<SweepRow> Finals = SharedOf<SweepRow>({});
  Shared<GenerationRow> Steps = SharedOf<GenerationRow>({});
  std::shared_ptr<std::vector<std::uint32_t>> StepRuns =
      std::make_shared<std::vector<std::uint32_t>>();
  Shared<SummaryRow> Summary = SharedOf<SummaryRow>({});
  Shared<SurvivalRow> Survival = SharedOf<SurvivalRow>({});
  Shared<SurvivalSummaryRow> SurvivalSummary = SharedOf<SurvivalSummaryRow>({});
  Shared<StatsRow> Stats = SharedOf<StatsRow>({});
  Shared<PeopleCountRow> Counts = SharedOf<PeopleCountRow>({});
  Shared<ValueCountRow> Values = SharedOf<ValueCountRow>({});

  // The lab's sweep's tables: finals, steps, summary, survival, its
  // summary (for a part, its survival, as the lab writes) and stats (the
  // counts behind them for a part), the step tables None without step rows.
  py::dict Tables() const {
    py::dict tables;
    tables["runs"] = JsonText(SweepFacts(Plan));
    tables["finals"] = FinalsTable(Axes, Finals);
    tables["summary"] = TableOf(Chosen(SummaryColumns, Axes), Summary);
    tables["survival"] = TableOf(Chosen(SurvivalColumns, Axes), Survival);
    tables["survival_summary"] =
        Part ? TableOf(Chosen(SurvivalColumns, Axes), Survival)
             : TableOf(Chosen(SurvivalSummaryColumns, Axes), SurvivalSummary);
    if (Stepped) {
      tables["steps"] = StepsTable(Axes, Measures, Finals, Steps, StepRuns);
      if (!Part) {
        tables["stats"] = TableOf(StatsColumnsOf(Axes, Measures), Stats);
      } else if (Measures.Any()) {
        tables["stats"] = TableOf(Chosen(ValueCountColumns, Axes), Values);
      } else {
        tables["stats"] = TableOf(Chosen(PeopleCountColumns, Axes), Counts);
      }
    } else {
      tables["steps"] = py::none();
      tables["stats"] = py::none();
    }
    for (const auto& [kind, name] :
         {std::pair{LongTable::Correlation, "correlation"},
          std::pair{LongTable::ClusterSizes, "cluster_sizes"}}) {
      tables[name] =
          Long.Has(kind)
              ? py::cast(LongTableOf(kind, Axes, Finals, *Steps, *StepRuns))
              : py::none();
    }
    return tables;
  }
};

// The generations the plan's runs are followed over.
FollowUp FollowUpOf(const SweepPlan& plan) {
  const std::int64_t first = FirstGeneration(plan.Start);
  return {.First = first, .Last = first + plan.Generations};
}

// A taker that keeps the statistics.
StatsTaker Keeper(MadeSweep& made) {
  return {
      .Rows =
          [&made](std::vector<StatsRow>&& rows) {
            made.Stats->insert(made.Stats->end(), rows.begin(), rows.end());
          },
      .Counts =
          [&made](std::vector<PeopleCountRow>&& rows) {
            made.Counts->insert(made.Counts->end(), rows.begin(), rows.end());
          },
      .Values =
          [&made](std::vector<ValueCountRow>&& rows) {
            made.Values->insert(made.Values->end(), rows.begin(), rows.end());
          }};
}

// A sweep of `plan` with no rows yet.
MadeSweep Unmade(const SweepPlan& plan) {
  return {.Plan = plan,
          .Axes = AxesOf(plan),
          .Stepped = Stepped(plan),
          .Measures = plan.Measures,
          .Long = plan.Tables,
          .Part = plan.Part};
}

// The whole sweep, without the GIL, and its products.
MadeSweep Sweep(const py::dict& given, const std::optional<RunState>& start) {
  const SweepPlan plan = PlanOf(given, start);
  MadeSweep made = Unmade(plan);
  const SweepDesign design = DesignOf(plan);
  const std::vector<DesignPoint> points = DesignPoints(design);
  const std::vector<std::uint64_t> runs = RunsByPoint(design);
  for (std::size_t i = 0; i < points.size(); ++i) {
    made.RunsAt.emplace_back(points[i], runs[i]);
  }
  SweepProducts products({.Kept = true,
                          .Stats = made.Stepped,
                          .Part = made.Part.has_value(),
                          .Measures = made.Measures},
                         Keeper(made));
  {
    Interruption interruption;
    RunSweep(plan, {.Step =
                        [&](const SweepRow& run, const GenerationRow& step) {
                          products.Step(run, step);
                          interruption.Check();
                        },
                    .Row =
                        [&](const SweepRow& row) {
                          products.Row(row);
                          interruption.Check();
                        },
                    .Idle = [&] { interruption.Check(); }});
    products.Finish();
  }
  SweepRows rows = products.TakeRows();
  made.Finals = SharedOf(std::move(rows.Finals));
  made.Steps = SharedOf(std::move(rows.Steps));
  made.StepRuns = SharedOf(std::move(rows.StepRuns));
  made.Summary = SharedOf(products.Summary());
  const FollowUp span = FollowUpOf(plan);
  made.Survival = SharedOf(products.Survival(span));
  made.SurvivalSummary = SharedOf(products.SurvivalSummary(span));
  return made;
}

// The whole sweep's products from its parts, given in shard order (the
// module checks that they are one sweep's every shard, and at least one):
// the finals and steps joined in order, the tables made anew by the
// engine's SweepJoin.
MadeSweep Merge(const std::vector<const MadeSweep*>& parts) {
  const MadeSweep& first = *parts.front();
  MadeSweep made{.Plan = first.Plan,
                 .Axes = first.Axes,
                 .Stepped = first.Stepped,
                 .Measures = first.Measures,
                 .Long = first.Long};
  made.Plan.Part.reset();
  SweepJoin join(Keeper(made), made.Measures);
  for (const MadeSweep* part : parts) {
    const auto offset = static_cast<std::uint32_t>(made.Finals->size());
    made.Finals->insert(made.Finals->end(), part->Finals->begin(),
                        part->Finals->end());
    made.Steps->insert(made.Steps->end(), part->Steps->begin(),
                       part->Steps->end());
    for (const std::uint32_t run : *part->StepRuns) {
      made.StepRuns->push_back(offset + run);
    }
    for (const auto& [point, runs] : part->RunsAt) {
      join.AddRuns(point, runs);
    }
    for (const SummaryRow& row : *part->Summary) {
      join.Add(row);
    }
    for (const SurvivalRow& row : *part->Survival) {
      join.Add(row);
    }
    for (const PeopleCountRow& count : *part->Counts) {
      join.Add(count);
    }
    // The parts' columns are the rows' own, which the join knows.
    for (const ValueCountRow& count : *part->Values) {
      join.Add(count);
    }
  }
  join.Finish();
  made.Summary = SharedOf(join.Summary());
  const FollowUp span = FollowUpOf(made.Plan);
  made.Survival = SharedOf(join.Survival(span));
  made.SurvivalSummary = SharedOf(join.SurvivalSummary(span));
  return made;
}

// A shard's rows as bytes, which cross to another process (see PartBytes.h).
py::bytes PartBytes(const MadeSweep& made) {
  const PartRows rows{.RunsAt = made.RunsAt,
                      .Finals = *made.Finals,
                      .Steps = *made.Steps,
                      .StepRuns = *made.StepRuns,
                      .Summary = *made.Summary,
                      .Survival = *made.Survival,
                      .Counts = *made.Counts,
                      .Values = *made.Values};
  return {BytesOf(rows, TOLVANE_VERSION)};
}

// The shard that tolvane.sweep's parameters `given` (with their shard) and
// `start` describe, of the rows that PartBytes made of it in another
// process: the plan made again, the rows as they were.
MadeSweep PartOfBytes(const py::dict& given,
                      const std::optional<RunState>& start,
                      const py::bytes& bytes) {
  MadeSweep made = Unmade(PlanOf(given, start));
  PartRows rows = PartRowsOf(std::string_view(bytes), TOLVANE_VERSION);
  made.RunsAt = std::move(rows.RunsAt);
  made.Finals = SharedOf(std::move(rows.Finals));
  made.Steps = SharedOf(std::move(rows.Steps));
  made.StepRuns = SharedOf(std::move(rows.StepRuns));
  made.Summary = SharedOf(std::move(rows.Summary));
  made.Survival = SharedOf(std::move(rows.Survival));
  made.Counts = SharedOf(std::move(rows.Counts));
  made.Values = SharedOf(std::move(rows.Values));
  return made;
}

// A sweep handed out run by run as Python asks: the sweep goes on in a
// thread of its own, at most Ahead runs ahead of the one asked for, so
// memory stays flat however many runs it has. The thread stops when the
// interpreter exits, the stream left open or not (see Background).
class SweepStream {
 public:
  SweepStream(const py::dict& given, const std::optional<RunState>& start)
      : plan_(PlanOf(given, start)),
        maker_(
            [this, work = std::make_shared<const Background>()] { Make(); }) {}
  SweepStream(const SweepStream&) = delete;
  SweepStream& operator=(const SweepStream&) = delete;
  ~SweepStream() { Close(); }

  // The next run: its finals row as a table, its steps' table (None
  // without step rows) and its long tables' (None where not asked);
  // StopIteration after the last.
  py::tuple Next() {
    std::optional<Made> made;
    {
      Interruption interruption;
      std::unique_lock lock(mutex_);
      while (!changed_.wait_for(lock, Interruption::CheckEvery,
                                [&] { return !made_.empty() || done_; })) {
        lock.unlock();
        interruption.Check();
        lock.lock();
      }
      if (!made_.empty()) {
        made.emplace(std::move(made_.front()));
        made_.pop_front();
      }
    }
    changed_.notify_all();
    if (!made) {
      // The maker stopped for the interpreter's exit, not at the end.
      if (Interruption::Exiting()) {
        throw InterpreterExit();
      }
      if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
      }
      throw py::stop_iteration();
    }
    auto row = std::make_shared<std::vector<SweepRow>>(1, made->Row);
    py::object steps = py::none();
    std::array<py::object, LongTableCount> longs{py::none(), py::none()};
    if (Stepped(plan_)) {
      auto stepRuns =
          std::make_shared<std::vector<std::uint32_t>>(made->Steps.size(), 0);
      for (const LongTableColumns& table : LongTables) {
        if (plan_.Tables.Has(table.Kind)) {
          longs[static_cast<std::size_t>(table.Kind)] = py::cast(LongTableOf(
              table.Kind, AxesOf(plan_), row, made->Steps, *stepRuns));
        }
      }
      steps = py::cast(StepsTable(
          AxesOf(plan_), plan_.Measures, row,
          std::make_shared<std::vector<GenerationRow>>(std::move(made->Steps)),
          std::move(stepRuns)));
    }
    return py::make_tuple(FinalsTable(AxesOf(plan_), row), steps, longs[0],
                          longs[1]);
  }

  // Stops the sweep; the runs not yet asked for are dropped.
  void Close() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
    if (maker_.joinable()) {
      maker_.join();
    }
    const std::lock_guard lock(mutex_);
    made_.clear();
  }

 private:
  static constexpr std::size_t Ahead = 2;
  struct Made {
    SweepRow Row;
    std::vector<GenerationRow> Steps;
  };
  struct Stopped {};

  void Make() {
    try {
      std::vector<GenerationRow> steps;
      const auto going = [&] {
        if (stopped_ || Interruption::Exiting()) {
          throw Stopped{};
        }
      };
      RunSweep(plan_,
               {.Step =
                    [&](const SweepRow& /*run*/, const GenerationRow& step) {
                      {
                        const std::lock_guard lock(mutex_);
                        going();
                      }
                      steps.push_back(step);
                    },
                .Row =
                    [&](const SweepRow& row) {
                      std::unique_lock lock(mutex_);
                      // Timed, to see the interpreter exit.
                      while (!changed_.wait_for(
                          lock, Interruption::CheckEvery,
                          [&] { return stopped_ || made_.size() < Ahead; })) {
                        going();
                      }
                      going();
                      made_.push_back({row, std::exchange(steps, {})});
                      lock.unlock();
                      changed_.notify_all();
                    },
                .Idle =
                    [&] {
                      const std::lock_guard lock(mutex_);
                      going();
                    }});
    } catch (const Stopped&) {
    } catch (...) {
      const std::lock_guard lock(mutex_);
      error_ = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
  }

  SweepPlan plan_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Made> made_;
  bool done_ = false;
  bool stopped_ = false;
  std::exception_ptr error_;
  std::thread maker_;  // last: it starts once the rest is in place
};

}  // namespace

void BindSweep(py::module_& module) {
  py::class_<MadeSweep>(module, "MadeSweep")
      .def("tables", &MadeSweep::Tables)
      .def("part_bytes", &PartBytes)
      .def_property_readonly("shard", [](const MadeSweep& made) -> py::object {
        if (!made.Part) {
          return py::none();
        }
        return py::make_tuple(made.Part->Index, made.Part->Count);
      });
  module.def("part_of_bytes", &PartOfBytes);
  // Refuses the plan as a sweep of it would, making none.
  module.def("check_sweep",
             [](const py::dict& given, const std::optional<RunState>& start) {
               PlanOf(given, start);
             });
  module.def("sweep", &Sweep);
  module.def("merge", &Merge);
  py::class_<SweepStream>(module, "SweepStream")
      .def(py::init<const py::dict&, const std::optional<RunState>&>())
      .def("__iter__",
           [](SweepStream& stream) -> SweepStream& { return stream; })
      .def("__next__", &SweepStream::Next)
      .def("close", &SweepStream::Close);
}
