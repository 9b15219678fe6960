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

void WriteSummary(Output& output, const EndingTally& endings, bool mix) {
  const auto columns = Chosen(SummaryColumns, mix);
  WriteLine(output, CsvHeader(columns));
  for (const SummaryRow& row : endings.Rows()) {
    WriteLine(output, CsvLine(columns, row));
  }
  output.Commit();
}

void WriteSurvival(Output& output, const SurvivalTally& survivals, bool mix) {
  const auto columns = Chosen(SurvivalColumns, mix);
  WriteLine(output, CsvHeader(columns));
  for (const SurvivalRow& row : survivals.Rows()) {
    WriteLine(output, CsvLine(columns, row));
  }
  output.Commit();
}

void WriteStatsHeader(Output& output, bool counts, bool mix) {
  WriteLine(output, counts ? CsvHeader(Chosen(PeopleCountColumns, mix))
                           : CsvHeader(Chosen(StatsColumns, mix)));
}

void WriteStats(Output& output, SeedStatsTally& tally, bool counts, bool mix) {
  if (counts) {
    const auto columns = Chosen(PeopleCountColumns, mix);
    for (const PeopleCountRow& row : tally.TakeCounts()) {
      WriteLine(output, CsvLine(columns, row));
    }
  } else {
    const auto columns = Chosen(StatsColumns, mix);
    for (const StatsRow& row : tally.TakeRows()) {
      WriteLine(output, CsvLine(columns, row));
    }
  }
}

SweepTables::SweepTables(const SweepTablePaths& paths, bool part, bool mix,
                         std::size_t points, OutputSet& outputs)
    : outputs_(outputs),
      part_(part),
      mix_(mix),
      summary_(DeclareIf(outputs, SummaryOption, paths.Summary)),
      survival_(DeclareIf(outputs, SurvivalOption, paths.Survival)),
      stats_(DeclareIf(outputs, StatsOption, paths.Stats)),
      plot_(paths.PlotSurvival, outputs, PlotSurvivalOption) {
  plot_.CheckPoints(points);
}

void SweepTables::Open() {
  plot_.Open();
  if (stats_) {
    WriteStatsHeader(outputs_[*stats_], part_, mix_);
  }
}

void SweepTables::Step(const SweepRow& run, const GenerationRow& step) {
  if (!stats_) {
    return;
  }
  if (!seedStats_.Empty() && seedStats_.Point() != run.Point) {
    WriteStats();
  }
  seedStats_.Add(run.Point, step);
}

void SweepTables::Row(const SweepRow& row) {
  endings_.Add(row);
  survivals_.Add(row);
}

void SweepTables::WriteStats() {
  ::WriteStats(outputs_[*stats_], seedStats_, part_, mix_);
}

void SweepTables::Finish(const std::vector<DesignPoint>& points,
                         const std::string& caption, std::int64_t first,
                         std::int64_t last) {
  if (summary_) {
    WriteSummary(outputs_[*summary_], endings_, mix_);
  }
  if (survival_) {
    WriteSurvival(outputs_[*survival_], survivals_, mix_);
  }
  if (stats_) {
    WriteStats();
    outputs_[*stats_].Commit();
  }
  if (plot_) {
    SaveSurvivalPlot(points, survivals_.Rows(), first, last, caption, {},
                     plot_.File(), plot_.Format());
  }
}
