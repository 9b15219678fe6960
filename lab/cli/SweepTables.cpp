#include "SweepTables.h"

#include "Charts.h"
#include "TableColumns.h"

namespace {

std::optional<OutputSet::Id> DeclareIf(OutputSet& outputs,
                                       const std::string& option,
                                       const std::string& path) {
  if (path.empty()) {
    return std::nullopt;
  }
  return outputs.Declare(option, path);
}

}  // namespace

void WriteSummary(Output& output, const std::vector<SummaryRow>& rows,
                  const SweptAxes& axes) {
  const auto columns = Chosen(SummaryColumns, axes);
  WriteLine(output, CsvHeader(columns));
  for (const SummaryRow& row : rows) {
    WriteLine(output, CsvLine(columns, row));
  }
  output.Commit();
}

void WriteSurvival(Output& output, const std::vector<SurvivalRow>& rows,
                   const SweptAxes& axes) {
  const auto columns = Chosen(SurvivalColumns, axes);
  WriteLine(output, CsvHeader(columns));
  for (const SurvivalRow& row : rows) {
    WriteLine(output, CsvLine(columns, row));
  }
  output.Commit();
}

void WriteSurvivalSummary(Output& output,
                          const std::vector<SurvivalSummaryRow>& rows,
                          const SweptAxes& axes) {
  const auto columns = Chosen(SurvivalSummaryColumns, axes);
  WriteLine(output, CsvHeader(columns));
  for (const SurvivalSummaryRow& row : rows) {
    WriteLine(output, CsvLine(columns, row));
  }
  output.Commit();
}

void WriteStatsHeader(Output& output, bool counts, const SweptAxes& axes) {
  WriteLine(output, counts ? CsvHeader(Chosen(PeopleCountColumns, axes))
                           : CsvHeader(Chosen(StatsColumns, axes)));
}

StatsTaker StatsWriter(Output& output, const SweptAxes& axes) {
  return {.Rows =
              [&output, axes](std::vector<StatsRow>&& rows) {
                const auto columns = Chosen(StatsColumns, axes);
                for (const StatsRow& row : rows) {
                  WriteLine(output, CsvLine(columns, row));
                }
              },
          .Counts =
              [&output, axes](std::vector<PeopleCountRow>&& rows) {
                const auto columns = Chosen(PeopleCountColumns, axes);
                for (const PeopleCountRow& row : rows) {
                  WriteLine(output, CsvLine(columns, row));
                }
              }};
}

SweepTables::SweepTables(const SweepTablePaths& paths, bool part,
                         const SweptAxes& axes, std::size_t points,
                         OutputSet& outputs)
    : outputs_(outputs),
      part_(part),
      axes_(axes),
      summary_(DeclareIf(outputs, SummaryOption, paths.Summary)),
      survival_(DeclareIf(outputs, SurvivalOption, paths.Survival)),
      stats_(DeclareIf(outputs, StatsOption, paths.Stats)),
      survivalSummary_(
          DeclareIf(outputs, SurvivalSummaryOption, paths.SurvivalSummary)),
      plot_(paths.PlotSurvival, outputs, PlotSurvivalOption),
      // The outputs are found by their ids only once they are open.
      products_(
          {.Stats = stats_.has_value(), .Part = part},
          {.Rows =
               [this](std::vector<StatsRow>&& rows) {
                 StatsWriter(outputs_[*stats_], axes_).Rows(std::move(rows));
               },
           .Counts =
               [this](std::vector<PeopleCountRow>&& rows) {
                 StatsWriter(outputs_[*stats_], axes_).Counts(std::move(rows));
               }}) {
  plot_.CheckPoints(points);
}

void SweepTables::Open() {
  plot_.Open();
  if (stats_) {
    WriteStatsHeader(outputs_[*stats_], part_, axes_);
  }
}

void SweepTables::AddStep(const SweepRow& run, const GenerationRow& step) {
  products_.Step(run, step);
}

void SweepTables::Row(const SweepRow& row) { products_.Row(row); }

void SweepTables::Finish(const std::vector<DesignPoint>& points,
                         const std::string& caption, std::int64_t first,
                         std::int64_t last) {
  products_.Finish();
  const FollowUp span{.First = first, .Last = last};
  if (summary_) {
    WriteSummary(outputs_[*summary_], products_.Summary(), axes_);
  }
  if (survival_) {
    WriteSurvival(outputs_[*survival_], products_.Survival(span), axes_);
  }
  if (stats_) {
    outputs_[*stats_].Commit();
  }
  if (survivalSummary_) {
    if (part_) {
      WriteSurvival(outputs_[*survivalSummary_], products_.Survival(span),
                    axes_);
    } else {
      WriteSurvivalSummary(outputs_[*survivalSummary_],
                           products_.SurvivalSummary(span), axes_);
    }
  }
  if (plot_) {
    SaveSurvivalPlot(points, products_.Survival(span), first, last, caption, {},
                     plot_.File(), plot_.Format());
  }
}
