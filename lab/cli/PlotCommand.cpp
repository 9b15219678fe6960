#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "Captions.h"
#include "ChartOutput.h"
#include "Charts.h"
#include "Command.h"
#include "CsvColumns.h"
#include "CsvRows.h"
#include "HelpText.h"
#include "Numbers.h"
#include "OutputSet.h"
#include "Sidecar.h"
#include "TableColumns.h"

namespace {

struct PlotOptions {
  std::string Input;
  std::string Out;
  std::string Size;
  std::string Dpi;
  std::string Title;
  bool LogX = false;
};

// What is drawn, once the input is known.
struct Drawing {
  const CsvRows& Rows;
  QJsonObject Runs;  // the input's sidecar's
  std::string Caption;
  ChartLook Look;
  bool LogX = false;
  ChartOutput& Chart;
};

constexpr std::int64_t FewestPixels = 100;
constexpr std::int64_t MostPixels = 20000;

QSize ParseSize(const std::string& text) {
  const std::size_t by = text.find('x');
  if (by == std::string::npos) {
    throw InputError("--size: expected WxH in pixels, got '" + Echoed(text) +
                     "'");
  }
  return {static_cast<int>(ParseWhole(text.substr(0, by), "--size",
                                      FewestPixels, MostPixels)),
          static_cast<int>(ParseWhole(text.substr(by + 1), "--size",
                                      FewestPixels, MostPixels))};
}

int ParseSlider(const Drawing& drawing, const CsvFields& fields) {
  const int slider = drawing.Rows.Whole<int>(fields, 0);
  if (slider < 0 || slider > BirthChances) {
    drawing.Rows.Fail("has a slider position outside 0.." +
                      std::to_string(BirthChances));
  }
  return slider;
}

// A run's rows (run --csv): both groups over the generations.
void DrawRun(const Drawing& drawing, const std::string& header) {
  const CsvRows& rows = drawing.Rows;
  // The span first, for the columns the points are kept in.
  std::optional<std::pair<std::int64_t, std::int64_t>> span;
  rows.Read(header, [&](const CsvFields& fields) {
    const auto generation = rows.Whole<std::int64_t>(fields, 0);
    span = span ? std::pair{std::min(span->first, generation),
                            std::max(span->second, generation)}
                : std::pair{generation, generation};
  });
  if (!span) {
    rows.Fail("has no rows to draw");
  }
  PopulationSeries series(span->first, span->second, drawing.LogX,
                          drawing.Look.Size.width());
  rows.Read(header, [&](const CsvFields& fields) {
    series.Add(rows.Whole<std::int64_t>(fields, 0),
               rows.Whole<std::int32_t>(fields, 1),
               rows.Whole<std::int32_t>(fields, 2));
  });
  SavePopulationPlot(series, drawing.Caption, drawing.Look,
                     drawing.Chart.File(), drawing.Chart.Format());
}

// A sweep's final rows (sweep --csv): the spread by slider.
void DrawFinals(const Drawing& drawing, const std::string& header) {
  SweepFinals finals;
  drawing.Rows.Read(header, [&](const CsvFields& fields) {
    SweepRow row;
    row.Slider = ParseSlider(drawing, fields);
    row.FinalA = drawing.Rows.Whole<std::int32_t>(fields, 2);
    row.FinalB = drawing.Rows.Whole<std::int32_t>(fields, 3);
    finals.Add(row);
  });
  SaveSweepPlot(finals, drawing.Caption, drawing.Look, drawing.Chart.File(),
                drawing.Chart.Format());
}

// A sweep's step rows (sweep --steps): the spread over the seeds of each
// position, generation by generation.
void DrawSteps(const Drawing& drawing, const std::string& header) {
  SeedStatsTally tally;
  std::vector<StatsRow> stats;
  const auto take = [&] {
    const std::vector<StatsRow> rows = tally.TakeRows();
    stats.insert(stats.end(), rows.begin(), rows.end());
  };
  drawing.Rows.Read(header, [&](const CsvFields& fields) {
    const int slider = ParseSlider(drawing, fields);
    // A position's rows come together.
    if (!tally.Empty() && tally.Slider() != slider) {
      take();
    }
    tally.Add(slider,
              {.Generation = drawing.Rows.Whole<std::int64_t>(fields, 2),
               .GroupA = drawing.Rows.Whole<std::int32_t>(fields, 3),
               .GroupB = drawing.Rows.Whole<std::int32_t>(fields, 4)});
  });
  take();
  SaveSpreadPlot(stats, drawing.LogX, drawing.Caption, drawing.Look,
                 drawing.Chart.File(), drawing.Chart.Format());
}

// The statistics over the seeds (sweep --stats, or merged).
void DrawStats(const Drawing& drawing, const std::string& header) {
  const CsvRows& rows = drawing.Rows;
  std::vector<StatsRow> stats;
  rows.Read(header, [&](const CsvFields& fields) {
    StatsRow row{.Slider = ParseSlider(drawing, fields),
                 .Generation = rows.Whole<std::int64_t>(fields, 1),
                 .Runs = rows.Whole<std::uint64_t>(fields, 2)};
    // The quartiles and median of each group: a_q1, a_median, a_q3, then
    // the same of b seven columns on.
    for (auto [group, at] : {std::pair{&row.A, std::size_t{6}},
                             std::pair{&row.B, std::size_t{13}}}) {
      group->Q1 = rows.Decimal(fields, at);
      group->Median = rows.Decimal(fields, at + 1);
      group->Q3 = rows.Decimal(fields, at + 2);
    }
    stats.push_back(row);
  });
  SaveSpreadPlot(stats, drawing.LogX, drawing.Caption, drawing.Look,
                 drawing.Chart.File(), drawing.Chart.Format());
}

// How the runs ended (sweep --summary, or merged).
void DrawSummary(const Drawing& drawing, const std::string& header) {
  const CsvRows& rows = drawing.Rows;
  std::vector<SummaryRow> summary;
  rows.Read(header, [&](const CsvFields& fields) {
    summary.push_back(
        {.Slider = ParseSlider(drawing, fields),
         .Ending = rows.Ending(fields, 1),
         .Runs = rows.Whole<std::uint64_t>(fields, 2),
         .Count = rows.Whole<std::uint64_t>(fields, 3),
         .Proportion = rows.Decimal(fields, 4),
         .Wilson = {rows.Decimal(fields, 5), rows.Decimal(fields, 6)}});
  });
  SaveEndingsPlot(summary, drawing.Caption, drawing.Look, drawing.Chart.File(),
                  drawing.Chart.Format());
}

// The survival curves (sweep --survival, or merged), over the sweep's
// generations, with a curve for every position it has.
void DrawSurvival(const Drawing& drawing, const std::string& header) {
  const CsvRows& rows = drawing.Rows;
  std::vector<SurvivalRow> survival;
  rows.Read(header, [&](const CsvFields& fields) {
    survival.push_back({.Slider = ParseSlider(drawing, fields),
                        .Group = rows.Group(fields, 1),
                        .Generation = rows.Whole<std::int64_t>(fields, 2),
                        .AtRisk = rows.Whole<std::uint64_t>(fields, 3),
                        .Died = rows.Whole<std::uint64_t>(fields, 4),
                        .Survival = rows.Decimal(fields, 5),
                        .Low = rows.MaybeDecimal(fields, 6),
                        .High = rows.MaybeDecimal(fields, 7)});
  });
  std::vector<int> sliders;
  for (const QJsonValue slider : drawing.Runs["sliders"].toArray()) {
    sliders.push_back(slider.toInt());
  }
  const std::int64_t first = FirstGenerationOf(drawing.Runs);
  SaveSurvivalPlot(
      sliders, survival, first,
      first + static_cast<std::int64_t>(drawing.Runs["generations"].toDouble()),
      drawing.Caption, drawing.Look, drawing.Chart.File(),
      drawing.Chart.Format());
}

// The files plot draws, known by their columns: those that begin so, or
// are exactly so.
struct PlotKind {
  const char* What;  // for help
  std::string Header;
  bool Prefix;      // rows with measures have more columns
  bool TimeSeries;  // may have --log-x
  void (*Draw)(const Drawing&, const std::string& header);
};

std::vector<PlotKind> PlotKinds() {
  const std::string sweepRun = CsvHeader(SweepRunColumns) + ",";
  return {
      {"a run's --csv", CsvHeader(RunColumns), true, true, DrawRun},
      {"a sweep's --csv", sweepRun + CsvHeader(SweepFinalColumns), false, false,
       DrawFinals},
      {"--steps", sweepRun + CsvHeader(RunColumns), true, true, DrawSteps},
      {"--stats", CsvHeader(StatsColumns), false, true, DrawStats},
      {"--summary", CsvHeader(SummaryColumns), false, false, DrawSummary},
      {"--survival", CsvHeader(SurvivalColumns), false, false, DrawSurvival},
  };
}

const PlotKind& KindOf(const CsvRows& rows, const std::string& header) {
  static const std::vector<PlotKind> kinds = PlotKinds();
  for (const PlotKind& kind : kinds) {
    if (header == kind.Header ||
        (kind.Prefix && header.rfind(kind.Header + ",", 0) == 0)) {
      return kind;
    }
  }
  if (header == CsvHeader(PeopleCountColumns)) {
    rows.Fail(
        "holds the counts of a shard's --stats: merge the parts "
        "first, then plot the merged file");
  }
  rows.Fail("is no CSV file of the lab's that plot draws");
}

int Plot(const PlotOptions& options) {
  const CsvRows rows("plot", options.Input);
  const QJsonObject sidecar = ReadSidecar(options.Input + ".json");
  const std::string header = rows.Header();
  const PlotKind& kind = KindOf(rows, header);
  if (options.LogX && !kind.TimeSeries) {
    throw InputError(
        "--log-x goes with rows over the generations: a run's "
        "--csv, --steps or --stats");
  }
  ChartLook look;
  if (!options.Size.empty()) {
    look.Size = ParseSize(options.Size);
  }
  if (!options.Dpi.empty()) {
    constexpr std::int64_t FewestDpi = 24;
    constexpr std::int64_t MostDpi = 1200;
    look.Dpi =
        static_cast<int>(ParseWhole(options.Dpi, "--dpi", FewestDpi, MostDpi));
  }
  look.Title = options.Title;
  OutputSet outputs;
  ChartOutput chart(options.Out, outputs, "--out");
  outputs.Reserve("the input", options.Input);
  const QJsonObject runs = sidecar["runs"].toObject();
  QJsonObject drawn = runs;
  drawn["drawn_from"] = QString::fromLocal8Bit(options.Input.c_str());
  outputs.Open(drawn);
  chart.Open();
  kind.Draw({.Rows = rows,
             .Runs = runs,
             .Caption = CaptionOf(runs),
             .Look = look,
             .LogX = options.LogX,
             .Chart = chart},
            header);
  return 0;
}

}  // namespace

CommandAction DeclarePlot(CLI::App& command) {
  auto options = std::make_shared<PlotOptions>();
  command
      .add_option("file", options->Input,
                  "A CSV file that run, sweep or merge wrote, beside its "
                  "sidecar")
      ->type_name("FILE.csv")
      ->required();
  command
      .add_option("--out", options->Out,
                  "Write the chart here, as PNG or SVG by the ending")
      ->type_name("FILE.png|FILE.svg")
      ->required();
  command
      .add_option("--size", options->Size,
                  "The picture's width and height in pixels (100..20000 "
                  "each; default: 900x560)")
      ->type_name("WxH");
  command
      .add_option("--dpi", options->Dpi,
                  "The resolution it is to be printed at, 24..1200: texts "
                  "and lines are drawn DPI/96 times their screen size "
                  "(default: 96)")
      ->type_name("N");
  command.add_option("--title", options->Title,
                     "The chart's title in place of its own");
  command.add_flag("--log-x", options->LogX,
                   "A logarithmic generation axis, from generation 1, "
                   "keeping each group's least and most people in each of "
                   "its pixel columns");
  std::string kinds;
  for (const PlotKind& kind : PlotKinds()) {
    kinds += kinds.empty() ? "" : ", ";
    kinds += kind.What;
  }
  command.footer(Wrapped(
      "The chart follows from the file's columns: " + kinds +
      ". Those of a sweep may be its shards' merged by merge. The caption "
      "comes from the file's sidecar, which is needed beside it."));
  return [options] { return Plot(*options); };
}
