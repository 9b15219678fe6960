#include "SweepWorker.h"

#include <unordered_map>
#include <utility>

#include "CycleFinder.h"
#include "RowMeasures.h"
#include "StepDesign.h"
#include "SweepDesign.h"

namespace {

// A run's step rows are handed on in chunks of this many as they are made.
constexpr std::size_t StepsPerChunk = 1024;

// A run asks this often whether the sweep goes on, so that a long run
// without step rows stops soon after the sweep does.
constexpr std::int64_t GenerationsPerProbe = 1024;

// A cycle's rows are kept to write the rest of the run from, at most this
// many; a longer cycle is computed on.
constexpr std::int64_t MostCycleRows = std::int64_t{1} << 16;

// The step rows of one run: which generations are due, and their chunks.
class StepRows {
 public:
  StepRows(const SweepPlan& plan, std::int64_t first, const StepSink& sink)
      : schedule_(plan, first), first_(first), sink_(sink) {}

  const StepSchedule& Schedule() const { return schedule_; }
  bool Due(std::int64_t generation) const {
    return schedule_.Any() && schedule_.Due(generation);
  }
  bool Going() const { return going_; }
  // Asks, every GenerationsPerProbe generations, whether the sweep goes on.
  void Probe(std::int64_t generation) {
    if (going_ && (generation - first_) % GenerationsPerProbe == 0) {
      going_ = sink_({});
    }
  }
  void Keep(const GenerationRow& row) {
    chunk_.push_back(row);
    if (chunk_.size() == StepsPerChunk) {
      going_ = sink_(std::exchange(chunk_, {}));
    }
  }
  // Hands on what is left; false once the sweep has stopped.
  bool Finish() {
    if (going_ && !chunk_.empty()) {
      going_ = sink_(std::exchange(chunk_, {}));
    }
    return going_;
  }

 private:
  StepSchedule schedule_;
  std::int64_t first_;
  const StepSink& sink_;
  StepChunk chunk_;
  bool going_ = true;
};

// Notes the groups' dying out and an ending at the land as it stands.
void NoteEnding(SweepRow& row, const Land& land, std::int64_t generation,
                bool still) {
  if (!row.DiedOutA && land.PopulationA == 0) {
    row.DiedOutA = generation;
  }
  if (!row.DiedOutB && land.PopulationB == 0) {
    row.DiedOutB = generation;
  }
  if (row.EndedAt) {
    return;
  }
  row.Reason = land.PopulationA == 0   ? EndedBecause::DiedOutA
               : land.PopulationB == 0 ? EndedBecause::DiedOutB
               : still                 ? EndedBecause::StoodStill
                                       : EndedBecause::Unended;
  if (row.Reason != EndedBecause::Unended) {
    row.EndedAt = generation;
    row.Period = still ? std::optional<std::int64_t>(1) : std::nullopt;
  }
}

// Makes one run of the sweep: see MakeRun.
class RunMaker {
 public:
  RunMaker(const SweepPlan& plan, SweepRow row, const StepSink& sink)
      : plan_(plan),
        row_(std::move(row)),
        run_(StartRun(Start())),
        first_(run_.Generation),
        last_(first_ + plan.Generations),
        measures_(plan.Measures, plan.Tables),
        steps_(plan, first_, sink) {}

  std::optional<SweepRow> Make() {
    const Land& land = run_.TheLand;
    row_.Generations = last_;
    measures_.Start(land);
    GenerationRow step = StartRow(run_);
    NoteEnding(row_, land, first_, false);
    KeepIfDue(step);
    // Between those thresholds a generation is decided without chance only
    // when it has no births, and a land that only loses people comes back
    // to no earlier land but by standing still.
    std::optional<CycleFinder> cycles;
    if (ChanceFreeThreshold(land)) {
      cycles.emplace(run_);
    }
    while (run_.Generation < last_ && steps_.Going()) {
      step = Next();
      const bool chanceFree = ChanceFree(land, step.Draws);
      // Unchanged, and no draw could give a birth later: a fixed point.
      const bool still = step.CellsChanged == 0 && chanceFree;
      NoteEnding(row_, land, step.Generation, still);
      if (still) {
        // The next generation is this one again.
        if (steps_.Schedule().Any() && !steps_.Due(step.Generation)) {
          measures_.Fill(land, step);
        }
        RepeatCycle(1, {{1, step}}, {land.PopulationA, land.PopulationB},
                    step.Generation);
        break;
      }
      if (const std::optional<std::int64_t> period =
              cycles ? cycles->Observe(run_, chanceFree) : std::nullopt) {
        if (!row_.EndedAt) {
          row_.EndedAt = cycles->FirstRepeat(*period);
          row_.Reason = EndedBecause::Cycled;
          row_.Period = *period;
        }
        if (CycleRows(*period) <= MostCycleRows) {
          RecordCycle(*period);
          break;
        }
      }
    }
    if (!steps_.Finish()) {
      return std::nullopt;
    }
    if (!finals_) {
      finals_ = {land.PopulationA, land.PopulationB};
    }
    row_.FinalA = finals_->first;
    row_.FinalB = finals_->second;
    return std::move(row_);
  }

 private:
  using Populations = std::pair<std::int32_t, std::int32_t>;
  // The rows of a cycle by their place in it, 1..period after its land.
  using CycleRowsAt = std::unordered_map<std::int64_t, GenerationRow>;

  RunPlan Start() const {
    RunPlan start;
    static_cast<RunStart&>(start) = plan_.Start;
    start.Slider = row_.Point.Slider;
    start.APercent = row_.Point.APercent.value_or(0);
    start.BPercent = row_.Point.BPercent.value_or(0);
    start.Shape = {.Width = row_.Point.Width, .Height = row_.Point.Height};
    start.Rule = {.ASurvivesWith = row_.Point.ASurvivesWith,
                  .BDiesWith = row_.Point.BDiesWith};
    start.Seed = row_.Seed.value_or(0);
    return start;
  }

  GenerationRow Next() {
    GenerationRow step = Advance(run_);
    measures_.Advanced(run_.TheLand);
    KeepIfDue(step);
    steps_.Probe(step.Generation);
    return step;
  }

  void KeepIfDue(GenerationRow& step) {
    if (steps_.Due(step.Generation)) {
      measures_.Fill(run_.TheLand, step);
      steps_.Keep(step);
    }
  }

  // How many of a cycle's places some later step row falls on.
  std::int64_t CycleRows(std::int64_t period) const {
    return steps_.Schedule().InCycle(run_.Generation, period, last_).Count();
  }

  // The land now is one it had `period` generations before: computes one
  // period more (or up to the last generation's place in it), keeping the
  // rows that later step rows repeat, then writes the rest of the run from
  // them.
  void RecordCycle(std::int64_t period) {
    const std::int64_t from = run_.Generation;
    const StepSchedule& schedule = steps_.Schedule();
    const StepSchedule::CyclePlaces needed =
        schedule.InCycle(from, period, last_);
    CycleRowsAt rows;
    Populations finals;
    // Without step rows only the last generation's place is needed.
    const std::int64_t places =
        schedule.Any() ? period : PlaceOf(last_, from, period);
    for (std::int64_t place = 1; place <= places; ++place) {
      if (run_.Generation == last_ || !steps_.Going()) {
        return;
      }
      GenerationRow step = Next();
      if (schedule.Any() && needed.Needs(place, step.Generation)) {
        // A row due now was measured as it was kept: measured again, its
        // long tables' rows would be there twice.
        if (!steps_.Due(step.Generation)) {
          measures_.Fill(run_.TheLand, step);
        }
        rows.emplace(place, step);
      }
      if (place == PlaceOf(last_, from, period)) {
        finals = {run_.TheLand.PopulationA, run_.TheLand.PopulationB};
      }
    }
    if (run_.Generation < last_) {
      RepeatCycle(period, rows, finals, from);
    }
  }

  // Where `generation` is in a cycle of `period` whose land is at `from`:
  // 1..period.
  static std::int64_t PlaceOf(std::int64_t generation, std::int64_t from,
                              std::int64_t period) {
    return (generation - from - 1) % period + 1;
  }

  // Writes the step rows after the current generation from the cycle's,
  // whose land at `from` is the land `period` generations later; `finals`
  // are the populations at the last generation.
  void RepeatCycle(std::int64_t period, const CycleRowsAt& rows,
                   Populations finals, std::int64_t from) {
    finals_ = finals;
    const StepSchedule& schedule = steps_.Schedule();
    if (!schedule.Any()) {
      return;
    }
    for (std::int64_t next = schedule.DueAfter(run_.Generation);
         next <= last_ && steps_.Going(); next = schedule.DueAfter(next)) {
      GenerationRow step = rows.at(PlaceOf(next, from, period));
      step.Generation = next;
      steps_.Keep(step);
    }
  }

  const SweepPlan& plan_;
  SweepRow row_;
  RunState run_;
  std::int64_t first_;
  std::int64_t last_;
  RowMeasures measures_;
  StepRows steps_;
  std::optional<Populations> finals_;
};

}  // namespace

SweepRow RunOf(const SweepPlan& plan, std::uint64_t index) {
  const std::uint64_t seeds = SeedsPerPoint(plan);
  SweepRow row;
  row.Point = PointAt(plan, index / seeds);
  if (Seeded(plan)) {
    row.Seed = SeedOf(plan, index % seeds);
  }
  return row;
}

std::optional<SweepRow> MakeRun(const SweepPlan& plan, std::uint64_t index,
                                const StepSink& sink) {
  return RunMaker(plan, RunOf(plan, index), sink).Make();
}
