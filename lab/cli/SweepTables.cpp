/*
 * Writes the tables a sweep makes over its runs, and holds the row writers that other callers can
 * share. The constructor declares an output for each path that was given, Open writes the
 * statistics' header, and AddStep and Row pass what the runs yield on to the products. Statistics
 * rows come back through callbacks and are written as they arrive, while the other tables and the
 * chart wait for Finish. The calls therefore have to go in that order, with the output set opened
 * between construction and Open.
 */
#include "SweepTables.h"

#include "ChartData.h"
#include "MeasureStatsColumns.h"
#include "TableColumns.h"

namespace {

// An empty result stands for a table nobody asked for, and the later steps test it before they
// look up an output.
std::optional<OutputSet::Id> DeclareIf(OutputSet& outputs,
                                       const std::string& option,
                                       const std::string& path) {
  if (path.empty()) {
    return std::nullopt;
  }
  return outputs.Declare(option, path);
}

}  // namespace

namespace {

// A table held whole: its header, its rows, committed.
template <typename Columns, typename Row>
void WriteWhole(Output& output, const Columns& columns,
                const std::vector<Row>& rows, const SweptAxes& axes) {
  // The header and the rows share one choice of columns, so they cannot drift apart. The commit
  // comes after the last row, and an empty table is still committed with its header.
  const auto chosen = Chosen(columns, axes);
  WriteLine(output, CsvHeader(chosen));
  for (const Row& row : rows) {
    WriteLine(output, CsvLine(chosen, row));
  }
  output.Commit();
}

}  // namespace

void WriteSummary(Output& output, const std::vector<SummaryRow>& rows,
                  const SweptAxes& axes) {
  WriteWhole(output, SummaryColumns, rows, axes);
}

void WriteSurvival(Output& output, const std::vector<SurvivalRow>& rows,
                   const SweptAxes& axes) {
  WriteWhole(output, SurvivalColumns, rows, axes);
}

void WriteSurvivalSummary(Output& output,
                          const std::vector<SurvivalSummaryRow>& rows,
                          const SweptAxes& axes) {
  WriteWhole(output, SurvivalSummaryColumns, rows, axes);
}

// The header has to fit the callback of StatsWriter that will supply the rows: Rows without
// `counts`, Values for counts with measures, and Counts for those without.
void WriteStatsHeader(Output& output, bool counts, const SweptAxes& axes,
                      MeasureSet measures) {
  if (!counts) {
    WriteLine(output, CsvHeader(StatsColumnsOf(axes, measures)));
  } else if (measures.Any()) {
    WriteLine(output, CsvHeader(Chosen(ValueCountColumns, axes)));
  } else {
    WriteLine(output, CsvHeader(Chosen(PeopleCountColumns, axes)));
  }
}

StatsTaker StatsWriter(Output& output, const SweptAxes& axes,
                       MeasureSet measures) {
  // `output` is captured by reference and the columns are held by value, so the returned callbacks
  // may outlive `axes` but not the output.
  const auto lines = [&output](const auto& columns, const auto& rows) {
    for (const auto& row : rows) {
      WriteLine(output, CsvLine(columns, row));
    }
  };
  return {.Rows = [lines, columns = StatsColumnsOf(axes, measures)](
                      std::vector<StatsRow>&& rows) { lines(columns, rows); },
          .Counts =
              [lines, columns = Chosen(PeopleCountColumns, axes)](
                  std::vector<PeopleCountRow>&& rows) { lines(columns, rows); },
          .Values =
              [lines, columns = Chosen(ValueCountColumns, axes)](
                  std::vector<ValueCountRow>&& rows) { lines(columns, rows); }};
}

// The callbacks given to the products capture `this`, so the object has to stay where it was
// built. They look the output up at each call instead of keeping it, because the constructor runs
// before the outputs are open.
SweepTables::SweepTables(const SweepTablePaths& paths, bool part,
                         const SweptAxes& axes, MeasureSet measures,
                         std::size_t points, OutputSet& outputs)
    : outputs_(outputs),
      part_(part),
      axes_(axes),
      measures_(measures),
      summary_(DeclareIf(outputs, SummaryOption, paths.Summary)),
      survival_(DeclareIf(outputs, SurvivalOption, paths.Survival)),
      stats_(DeclareIf(outputs, StatsOption, paths.Stats)),
      survivalSummary_(
          DeclareIf(outputs, SurvivalSummaryOption, paths.SurvivalSummary)),
      plot_(paths.PlotSurvival, outputs, PlotSurvivalOption),
      logX_(paths.LogX),
      // The outputs are found by their ids only once they are open.
      products_(
          {.Stats = stats_.has_value(), .Part = part, .Measures = measures},
          {.Rows =
               [this](std::vector<StatsRow>&& rows) {
                 Writer().Rows(std::move(rows));
               },
           .Counts =
               [this](std::vector<PeopleCountRow>&& rows) {
                 Writer().Counts(std::move(rows));
               },
           .Values =
               [this](std::vector<ValueCountRow>&& rows) {
                 Writer().Values(std::move(rows));
               }}) {
  plot_.CheckPoints(points);
}

void SweepTables::Open() {
  plot_.Open();
  // The callbacks write rows only, so the header has to be in place before the first step or run
  // is passed on. A part gets the header of the counts.
  if (stats_) {
    WriteStatsHeader(outputs_[*stats_], part_, axes_, measures_);
  }
}

// Reads `stats_` without testing it, so it may be called only when statistics were asked for; the
// products are told so through their `Stats` setting.
StatsTaker SweepTables::Writer() {
  return StatsWriter(outputs_[*stats_], axes_, measures_);
}

void SweepTables::AddStep(const SweepRow& run, const GenerationRow& step) {
  products_.Step(run, step);
}

void SweepTables::Row(const SweepRow& row) { products_.Row(row); }

void SweepTables::Finish(const std::vector<DesignPoint>& points,
                         const std::string& caption, std::int64_t first,
                         std::int64_t last) {
  // Comes first because statistics rows that the products still hand over here must reach their
  // output before it is committed below.
  products_.Finish();
  const FollowUp span{.First = first, .Last = last};
  if (summary_) {
    WriteSummary(outputs_[*summary_], products_.Summary(), axes_);
  }
  if (survival_) {
    WriteSurvival(outputs_[*survival_], products_.Survival(span), axes_);
  }
  // The rows were written as they came, so only the commit is left.
  if (stats_) {
    outputs_[*stats_].Commit();
  }
  if (survivalSummary_) {
    // A part fills this output by the same call as the survival table, so with both options given
    // the two hold the same rows.
    if (part_) {
      WriteSurvival(outputs_[*survivalSummary_], products_.Survival(span),
                    axes_);
    } else {
      WriteSurvivalSummary(outputs_[*survivalSummary_],
                           products_.SurvivalSummary(span), axes_);
    }
  }
  // The chart is drawn from the survival rows themselves, so it does not need the survival table
  // to be written.
  if (plot_) {
    plot_.Library().SaveSurvivalPlot(points, products_.Survival(span), first,
                                     last, {.LogX = logX_}, caption, {},
                                     plot_.File(), plot_.Format());
  }
}
