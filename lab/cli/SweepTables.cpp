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

void WriteSummary(Output& output, const EndingTally& endings) {
  WriteLine(output, CsvHeader(SummaryColumns));
  for (const SummaryRow& row : endings.Rows()) {
    WriteLine(output, CsvLine(SummaryColumns, row));
  }
  output.Commit();
}

void WriteSurvival(Output& output, const SurvivalTally& survivals) {
  WriteLine(output, CsvHeader(SurvivalColumns));
  for (const SurvivalRow& row : survivals.Rows()) {
    WriteLine(output, CsvLine(SurvivalColumns, row));
  }
  output.Commit();
}

void WriteStatsHeader(Output& output, bool counts) {
  WriteLine(output,
            counts ? CsvHeader(PeopleCountColumns) : CsvHeader(StatsColumns));
}

void WriteStats(Output& output, SeedStatsTally& tally, bool counts) {
  if (counts) {
    for (const PeopleCountRow& row : tally.TakeCounts()) {
      WriteLine(output, CsvLine(PeopleCountColumns, row));
    }
  } else {
    for (const StatsRow& row : tally.TakeRows()) {
      WriteLine(output, CsvLine(StatsColumns, row));
    }
  }
}

SweepTables::SweepTables(const SweepTablePaths& paths, bool part,
                         OutputSet& outputs)
    : outputs_(outputs),
      part_(part),
      summary_(DeclareIf(outputs, SummaryOption, paths.Summary)),
      survival_(DeclareIf(outputs, SurvivalOption, paths.Survival)),
      stats_(DeclareIf(outputs, StatsOption, paths.Stats)),
      plot_(paths.PlotSurvival, outputs, PlotSurvivalOption) {}

void SweepTables::Open() {
  plot_.Open();
  if (stats_) {
    WriteStatsHeader(outputs_[*stats_], part_);
  }
}

void SweepTables::Step(const SweepRow& run, const GenerationRow& step) {
  if (!stats_) {
    return;
  }
  if (!seedStats_.Empty() && seedStats_.Slider() != run.Slider) {
    WriteStats();
  }
  seedStats_.Add(run.Slider, step);
}

void SweepTables::Row(const SweepRow& row) {
  endings_.Add(row);
  survivals_.Add(row);
}

void SweepTables::WriteStats() {
  ::WriteStats(outputs_[*stats_], seedStats_, part_);
}

void SweepTables::Finish(const std::vector<int>& sliders,
                         const std::string& caption, std::int64_t first,
                         std::int64_t last) {
  if (summary_) {
    WriteSummary(outputs_[*summary_], endings_);
  }
  if (survival_) {
    WriteSurvival(outputs_[*survival_], survivals_);
  }
  if (stats_) {
    WriteStats();
    outputs_[*stats_].Commit();
  }
  if (plot_) {
    SaveSurvivalPlot(sliders, survivals_.Rows(), first, last, caption, {},
                     plot_.File(), plot_.Format());
  }
}
