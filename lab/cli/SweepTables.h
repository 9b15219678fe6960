#pragma once

#include <optional>
#include <string>

#include "ChartOutput.h"
#include "CsvOutputs.h"
#include "OutputSet.h"
#include "SweepProducts.h"
#include "SweepRow.h"

// The chart of the survival table.
inline constexpr const char* PlotSurvivalOption = "--plot-survival";
// Why a survival chart of runs that end at the start's generation 0 has
// no logarithmic axis.
inline constexpr const char* LogAxisHasNoPlace =
    "the runs end at generation 0, which a logarithmic axis has no place for";

// Where a sweep's tables over its runs go: --summary, --survival,
// --plot-survival, --stats and --survival-summary, each absent when its path
// is empty.
struct SweepTablePaths {
  std::string Summary;
  std::string Survival;
  std::string PlotSurvival;
  std::string Stats;
  std::string SurvivalSummary;
  bool LogX = false;  // --plot-survival on a logarithmic generation axis

  bool Any() const {
    return !Summary.empty() || !Survival.empty() || !PlotSurvival.empty() ||
           !Stats.empty() || !SurvivalSummary.empty();
  }
};

// Where the tables of one sweep (or one part of it) are written: declared
// with the other outputs, opened with them, told of every step row and run
// for the engine's SweepProducts to make them, and written once the runs
// are done, the statistics a design point at a time as they are made. A
// part of a sweep writes the counts behind its statistics instead
// (PeopleCountColumns, or with measures ValueCountColumns), for merge to
// make the whole's, and its survival table in place of its survival
// summary, which merge makes the whole's from.
class SweepTables {
 public:
  // `axes`: what the runs sweep, and so their tables' design columns;
  // `measures`: what their step rows measure, whose statistics --stats has
  // too; `points`: the design points they have, which a chart may refuse.
  SweepTables(const SweepTablePaths& paths, bool part, const SweptAxes& axes,
              MeasureSet measures, std::size_t points, OutputSet& outputs);

  // Once the outputs are open, before any row.
  void Open();
  void AddStep(const SweepRow& run, const GenerationRow& step);
  void Row(const SweepRow& row);
  // Writes and commits every table; the runs were at `points`, from
  // generation `first` to `last`, and `caption` names them.
  void Finish(const std::vector<DesignPoint>& points,
              const std::string& caption, std::int64_t first,
              std::int64_t last);

 private:
  // The statistics' writer, once the outputs are open.
  StatsTaker Writer();

  OutputSet& outputs_;
  bool part_;
  SweptAxes axes_;
  MeasureSet measures_;
  std::optional<OutputSet::Id> summary_;
  std::optional<OutputSet::Id> survival_;
  std::optional<OutputSet::Id> stats_;
  std::optional<OutputSet::Id> survivalSummary_;
  ChartOutput plot_;
  bool logX_;
  SweepProducts products_;
};

// The rows of each table as CSV: what a sweep writes and what merge writes
// from its parts, so that the two are the same bytes; with the design
// columns of `axes` (and the statistics of the measure columns of
// `measures`). The summary and the survival are written whole and
// committed; the statistics' header first, then their rows as they come
// (a StatsTaker that writes them), and the output committed by the caller.
void WriteSummary(Output& output, const std::vector<SummaryRow>& rows,
                  const SweptAxes& axes);
void WriteSurvival(Output& output, const std::vector<SurvivalRow>& rows,
                   const SweptAxes& axes);
void WriteSurvivalSummary(Output& output,
                          const std::vector<SurvivalSummaryRow>& rows,
                          const SweptAxes& axes);
void WriteStatsHeader(Output& output, bool counts, const SweptAxes& axes,
                      MeasureSet measures);
StatsTaker StatsWriter(Output& output, const SweptAxes& axes,
                       MeasureSet measures);
