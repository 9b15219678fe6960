/*
 * Draws a chart from a CSV file that the lab wrote, with the sidecar beside it telling which runs
 * the rows come from. DeclarePlot binds the options to a PlotOptions that the returned action
 * shares, and Plot does the work once the command line is parsed. It checks the input, recognises
 * the kind of file by its header, refuses options that do not fit that kind, and only then opens
 * the outputs. The kind's Draw function then reads the rows, keeps those the selection wants and
 * hands them to the chart library. What the Draw functions need reaches them in one Drawing.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "Captions.h"
#include "ChartData.h"
#include "ChartOutput.h"
#include "Command.h"
#include "CsvColumns.h"
#include "CsvRows.h"
#include "Design.h"
#include "HelpText.h"
#include "MeasureStatsColumns.h"
#include "Numbers.h"
#include "OutputSet.h"
#include "PlotMeasures.h"
#include "PlotSelection.h"
#include "SentenceList.h"
#include "Sidecar.h"
#include "SidecarKeys.h"
#include "SweepTables.h"
#include "TableColumns.h"

namespace {

// The options as typed. Sizes and numbers stay text, empty meaning not given, so that Plot can
// keep a default or refuse a value by its option's name.
struct PlotOptions {
  std::string Input;
  std::string Out;
  std::string Size;
  std::string Dpi;
  std::string Title;
  std::string XLabel;
  std::string YLabel;
  bool NoSubtitle = false;
  std::string Y;  // a column of a --stats file or of --steps, or none
  bool LogX = false;
  PlotSelectionText Selection;
  std::string SummaryOf;
  bool AtRisk = false;  // under a survival chart
};

// What is drawn, once the input is known.
struct Drawing {
  // Rows, Chart and Selection are references to Plot's own objects, so a Drawing is good only for
  // the call it is made for and must not be kept.
  const CsvRows& Rows;
  QJsonObject Runs;  // the input's sidecar's
  std::string Caption;
  ChartLook Look;
  bool LogX = false;
  bool AtRisk = false;
  // Empty draws the people of the groups; otherwise the column that --y charts. Summary matters
  // only in the second case.
  std::string Y;
  // Where the rows' design point is, for the rows of a sweep.
  DesignColumns Design;
  // Where the chart goes: the drawing library, the file and its format are all asked of this
  // object.
  ChartOutput& Chart;
  const PlotSelection& Selection;
  MeasureSummary Summary = MeasureSummary::Mean;

  DesignPoint Point(const CsvFields& fields) const {
    return PointField(Rows, fields, Design);
  }
  // The row's design point where it is drawn.
  std::optional<DesignPoint> Chosen(const CsvFields& fields) const {
    // No value means that the selection leaves the row out, and callers skip it before they read
    // its other fields.
    const DesignPoint point = Point(fields);
    return Selection.Selected(point) ? std::optional(point) : std::nullopt;
  }
  MeasureWanted Wanted() const { return {.Column = Y, .Summary = Summary}; }
  // The returned function holds this Drawing's address, so it may be used only while the Drawing
  // lives. The callers here pass it straight into a function that reads the rows.
  RowPoint PointOf() const {
    return [this](const CsvFields& fields) { return Chosen(fields); };
  }
};

// Where each column is found in a header, by its name (see NamedIn).
struct Columns {
  const CsvRows& Rows;
  const std::string& Header;

  // Looked up once per column before the rows are read; the position found then serves each row.
  // Going by name keeps the Draw functions independent of how many design columns stand in front.
  std::size_t operator()(std::string_view name) const {
    return Rows.Column(Header, name);
  }
};

// The bounds of each side of the picture. The help of --size writes them out as text, so a change
// here needs one there.
constexpr std::int64_t FewestPixels = 100;
constexpr std::int64_t MostPixels = 20000;

// Splits at the first 'x', so "900x560" gives a width of 900 and a height of 560. The bounds keep
// both numbers well within int, which makes the casts lossless.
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

// A run's rows (run --csv): both groups over the generations.
void DrawRun(const Drawing& drawing, const std::string& header) {
  // The rows are read twice: once for the first and last generation, which the series must know
  // when it is made, and once to fill it. The points need not be held in between.
  const CsvRows& rows = drawing.Rows;
  const Columns column{rows, header};
  const std::size_t generationAt = column(NamedIn(RunColumns, "generation"));
  const std::size_t aAt = column(NamedIn(RunColumns, "group_a"));
  const std::size_t bAt = column(NamedIn(RunColumns, "group_b"));
  // The span first, for the columns the points are kept in.
  std::optional<std::pair<std::int64_t, std::int64_t>> span;
  rows.Read(header, [&](const CsvFields& fields) {
    const auto generation = rows.Whole<std::int64_t>(fields, generationAt);
    // The first row starts the span and later ones can only widen it, so the rows' order does not
    // matter: generations 4, 9 and 2 give 4..4, 4..9 and then 2..9.
    span = span ? std::pair{std::min(span->first, generation),
                            std::max(span->second, generation)}
                : std::pair{generation, generation};
  });
  // Without a row there is no span, and reading it below would be undefined. Fail must not return
  // here, as KindOf also relies on.
  if (!span) {
    rows.Fail("has no rows to draw");
  }
  // The picture's width goes along because points are kept by pixel column: a long run has far
  // more generations than the chart has columns.
  PopulationSeries series(span->first, span->second, drawing.LogX,
                          drawing.Look.Size.width());
  rows.Read(header, [&](const CsvFields& fields) {
    series.Add(rows.Whole<std::int64_t>(fields, generationAt),
               rows.Whole<std::int32_t>(fields, aAt),
               rows.Whole<std::int32_t>(fields, bAt));
  });
  drawing.Chart.Library().SavePopulationPlot(series, drawing.Caption,
                                             drawing.Look, drawing.Chart.File(),
                                             drawing.Chart.Format());
}

// A sweep's final rows (sweep --csv): the spread by design point.
void DrawFinals(const Drawing& drawing, const std::string& header) {
  // Takes in one run at a time, so the spread is gathered while reading and the rows themselves
  // need not be kept in a list here.
  SweepFinals finals;
  const Columns column{drawing.Rows, header};
  const std::size_t aAt = column(NamedIn(SweepFinalColumns, "final_a"));
  const std::size_t bAt = column(NamedIn(SweepFinalColumns, "final_b"));
  drawing.Rows.Read(header, [&](const CsvFields& fields) {
    const std::optional<DesignPoint> point = drawing.Chosen(fields);
    if (!point) {
      return;
    }
    // Only the point and the two final counts are filled in; the row's other fields keep their
    // defaults.
    SweepRow row;
    row.Point = *point;
    row.FinalA = drawing.Rows.Whole<std::int32_t>(fields, aAt);
    row.FinalB = drawing.Rows.Whole<std::int32_t>(fields, bAt);
    finals.Add(row);
  });
  drawing.Chart.Library().SaveSweepPlot(finals, drawing.Caption, drawing.Look,
                                        drawing.Chart.File(),
                                        drawing.Chart.Format());
}

// --y's chart of its column, from the points read from the rows.
void SaveMeasureChart(const Drawing& drawing,
                      const std::vector<MeasurePoint>& points) {
  // Shared by DrawSteps and DrawStats, which differ in how they get the points. The summary passed
  // on must be the one the points were read for, and both take it from the same Drawing.
  drawing.Chart.Library().SaveMeasurePlot(
      points, MeasureTitle(drawing.Y), drawing.Summary, drawing.LogX,
      drawing.Caption, drawing.Look, drawing.Chart.File(),
      drawing.Chart.Format());
}

// A sweep's step rows (sweep --steps): the spread over the seeds of each
// design point, generation by generation.
void DrawSteps(const Drawing& drawing, const std::string& header) {
  // A measure's chart takes another path: its points are worked out from the column by
  // StepMeasurePoints, and the tally below, which knows only the two groups' people, is not used.
  if (!drawing.Y.empty()) {
    SaveMeasureChart(drawing,
                     StepMeasurePoints(drawing.Rows, header, drawing.Wanted(),
                                       drawing.PointOf()));
    return;
  }
  SeedStatsTally tally;
  std::vector<StatsRow> stats;
  // Moves the statistics of the point just finished into the result. The tally then has to be
  // empty for the next point.
  const auto take = [&] {
    const std::vector<StatsRow> rows = tally.TakeRows();
    stats.insert(stats.end(), rows.begin(), rows.end());
  };
  const Columns column{drawing.Rows, header};
  const std::size_t generationAt = column(NamedIn(RunColumns, "generation"));
  const std::size_t aAt = column(NamedIn(RunColumns, "group_a"));
  const std::size_t bAt = column(NamedIn(RunColumns, "group_b"));
  drawing.Rows.Read(header, [&](const CsvFields& fields) {
    const std::optional<DesignPoint> point = drawing.Chosen(fields);
    if (!point) {
      return;
    }
    // A point's rows come together.
    if (!tally.Empty() && tally.Point() != *point) {
      take();
    }
    tally.Add(
        *point,
        {.Generation = drawing.Rows.Whole<std::int64_t>(fields, generationAt),
         .GroupA = drawing.Rows.Whole<std::int32_t>(fields, aAt),
         .GroupB = drawing.Rows.Whole<std::int32_t>(fields, bAt)});
  });
  // No later row closes the last point, so it is taken here. This also runs when no row was
  // chosen, with a tally that nothing was added to.
  take();
  drawing.Chart.Library().SaveSpreadPlot(stats, drawing.LogX, drawing.Caption,
                                         drawing.Look, drawing.Chart.File(),
                                         drawing.Chart.Format());
}

// The statistics over the seeds (sweep --stats, or merged): the people's,
// or with --y a measure's.
void DrawStats(const Drawing& drawing, const std::string& header) {
  // With --y the quartile columns below are not looked up; StatsMeasurePoints finds the columns it
  // needs for the measure.
  if (!drawing.Y.empty()) {
    SaveMeasureChart(drawing,
                     StatsMeasurePoints(drawing.Rows, header, drawing.Wanted(),
                                        drawing.PointOf()));
    return;
  }
  const CsvRows& rows = drawing.Rows;
  std::vector<StatsRow> stats;
  const Columns column{rows, header};
  const std::size_t generationAt = column(NamedIn(StatsColumns, "generation"));
  const std::size_t runsAt = column(NamedIn(StatsColumns, "runs"));
  // The quartiles and median that the bands are drawn of, of each group.
  struct Quartiles {
    // A pointer to the member A or B of a StatsRow, so that one loop fills both groups, each from
    // its own three columns.
    PeopleStats StatsRow::*Group;
    std::size_t Q1;
    std::size_t Median;
    std::size_t Q3;
  };
  const std::array<Quartiles, 2> groups = {{
      {&StatsRow::A, column(NamedIn(StatsColumns, "a_q1")),
       column(NamedIn(StatsColumns, "a_median")),
       column(NamedIn(StatsColumns, "a_q3"))},
      {&StatsRow::B, column(NamedIn(StatsColumns, "b_q1")),
       column(NamedIn(StatsColumns, "b_median")),
       column(NamedIn(StatsColumns, "b_q3"))},
  }};
  rows.Read(header, [&](const CsvFields& fields) {
    if (!drawing.Chosen(fields)) {
      return;
    }
    // Only what the spread chart draws from is filled in; the file's other statistics are not
    // read. DrawSteps feeds the same chart from whole tallies, so a chart that came to need
    // another field would get it there but only a default here.
    StatsRow row{.Point = drawing.Point(fields),
                 .Generation = rows.Whole<std::int64_t>(fields, generationAt),
                 .Runs = rows.Whole<std::uint64_t>(fields, runsAt)};
    for (const Quartiles& group : groups) {
      (row.*group.Group).Q1 = rows.Real(fields, group.Q1);
      (row.*group.Group).Median = rows.Real(fields, group.Median);
      (row.*group.Group).Q3 = rows.Real(fields, group.Q3);
    }
    stats.push_back(row);
  });
  drawing.Chart.Library().SaveSpreadPlot(stats, drawing.LogX, drawing.Caption,
                                         drawing.Look, drawing.Chart.File(),
                                         drawing.Chart.Format());
}

// How the runs ended (sweep --summary, or merged).
void DrawSummary(const Drawing& drawing, const std::string& header) {
  const CsvRows& rows = drawing.Rows;
  std::vector<SummaryRow> summary;
  const Columns column{rows, header};
  const std::size_t endingAt = column(NamedIn(SummaryColumns, "ending"));
  const std::size_t runsAt = column(NamedIn(SummaryColumns, "runs"));
  const std::size_t countAt = column(NamedIn(SummaryColumns, "count"));
  const std::size_t proportionAt =
      column(NamedIn(SummaryColumns, "proportion"));
  const std::size_t lowAt = column(NamedIn(SummaryColumns, "low"));
  const std::size_t highAt = column(NamedIn(SummaryColumns, "high"));
  rows.Read(header, [&](const CsvFields& fields) {
    // A row has to pass both selections, its design point and its ending. This is the one kind of
    // file for which endings can be chosen.
    if (!drawing.Chosen(fields) ||
        !drawing.Selection.Selected(rows.Ending(fields, endingAt))) {
      return;
    }
    // The proportion and its interval are taken as the file has them, not worked out again from
    // Count and Runs.
    summary.push_back(
        {.Point = drawing.Point(fields),
         .Ending = rows.Ending(fields, endingAt),
         .Runs = rows.Whole<std::uint64_t>(fields, runsAt),
         .Count = rows.Whole<std::uint64_t>(fields, countAt),
         .Proportion = rows.Real(fields, proportionAt),
         .Wilson = {rows.Real(fields, lowAt), rows.Real(fields, highAt)}});
  });
  drawing.Chart.Library().SaveEndingsPlot(summary, drawing.Caption,
                                          drawing.Look, drawing.Chart.File(),
                                          drawing.Chart.Format());
}

// The survival curves (sweep --survival, or merged), over the sweep's
// generations, with a curve for every design point it has.
void DrawSurvival(const Drawing& drawing, const std::string& header) {
  const CsvRows& rows = drawing.Rows;
  std::vector<SurvivalRow> survival;
  const Columns column{rows, header};
  const std::size_t groupAt = column(NamedIn(SurvivalColumns, "group"));
  const std::size_t generationAt =
      column(NamedIn(SurvivalColumns, "generation"));
  const std::size_t atRiskAt = column(NamedIn(SurvivalColumns, "at_risk"));
  const std::size_t diedAt = column(NamedIn(SurvivalColumns, "died"));
  const std::size_t survivalAt = column(NamedIn(SurvivalColumns, "survival"));
  const std::size_t lowAt = column(NamedIn(SurvivalColumns, "low"));
  const std::size_t highAt = column(NamedIn(SurvivalColumns, "high"));
  rows.Read(header, [&](const CsvFields& fields) {
    if (!drawing.Chosen(fields)) {
      return;
    }
    survival.push_back(
        {.Point = drawing.Point(fields),
         .Group = rows.Group(fields, groupAt),
         .Generation = rows.Whole<std::int64_t>(fields, generationAt),
         .AtRisk = rows.Whole<std::uint64_t>(fields, atRiskAt),
         .Died = rows.Whole<std::uint64_t>(fields, diedAt),
         .Survival = rows.Real(fields, survivalAt),
         .Low = rows.MaybeReal(fields, lowAt),
         .High = rows.MaybeReal(fields, highAt)});
  });
  // The axis spans the runs as the sidecar records them, not the rows, which need not reach the
  // last generation. A start at generation 20 with 100 generations gives 20..120. JSON numbers are
  // doubles, exact for whole numbers up to 2^53, and a key that is absent would read as 0.
  const std::int64_t first = FirstGenerationOf(drawing.Runs);
  const std::int64_t last =
      first +
      static_cast<std::int64_t>(drawing.Runs[RunsKey::Generations].toDouble());
  // A logarithmic axis has no place for generation 0, so at least generation 1 must be reached.
  // The span is known only from the sidecar's runs, hence the check here and not among those on
  // options in Plot.
  if (drawing.LogX && last < 1) {
    throw InputError(std::string("--log-x: ") + LogAxisHasNoPlace);
  }
  // The chosen design points are passed apart from the rows, so that the chart knows of a point
  // even when no row speaks of it.
  drawing.Chart.Library().SaveSurvivalPlot(
      drawing.Selection.PointsOf(DesignOf(drawing.Runs)), survival, first, last,
      {.LogX = drawing.LogX, .AtRisk = drawing.AtRisk}, drawing.Caption,
      drawing.Look, drawing.Chart.File(), drawing.Chart.Format());
}

// The files plot draws, known by their columns: those that begin so, or
// are exactly so.
struct PlotKind {
  const char* What;  // for help
  std::string Header;
  bool Prefix;      // rows with measures have more columns
  bool TimeSeries;  // may have --log-x
  bool Coloured;    // a colour for each of the sweep's design points
  // Also tells the kinds apart: Plot compares this pointer to learn which file it has, so two
  // kinds must not share a Draw function unless those checks change.
  void (*Draw)(const Drawing&, const std::string& header);
};

// With the design columns of `axes`.
std::vector<PlotKind> PlotKinds(const SweptAxes& axes) {
  // A sweep writes its key columns before the run's own, so the headers of --csv and --steps are
  // this key, a comma and the rest. Which design columns the key has depends on the axes that were
  // swept, which is why the table is built anew for given axes.
  const std::string runKey = CsvHeader(Chosen(RunKeyColumns, axes)) + ",";
  // The three flags are, in order, Prefix, TimeSeries and Coloured. KindOf takes the first entry
  // that matches.
  return {
      {"a run's --csv", CsvHeader(RunColumns), true, true, false, DrawRun},
      {"a sweep's --csv", runKey + CsvHeader(SweepFinalColumns), false, false,
       false, DrawFinals},
      {"--steps", runKey + CsvHeader(RunColumns), true, true, true, DrawSteps},
      {"--stats", CsvHeader(Chosen(StatsColumns, axes)), true, true, true,
       DrawStats},
      {"--summary", CsvHeader(Chosen(SummaryColumns, axes)), false, false,
       false, DrawSummary},
      {"--survival", CsvHeader(Chosen(SurvivalColumns, axes)), false, true,
       true, DrawSurvival},
  };
}

PlotKind KindOf(const CsvRows& rows, const std::string& header,
                const SweptAxes& axes) {
  for (const PlotKind& kind : PlotKinds(axes)) {
    // The comma makes a prefix end where a column ends: for a header ending in "group_b",
    // "group_b,x" is accepted and "group_bx" is not. Searching backwards from position 0 can only
    // match at the very start, so the result is 0 or not found.
    if (header == kind.Header ||
        (kind.Prefix && header.rfind(kind.Header + ",", 0) == 0)) {
      return kind;
    }
  }
  // Looked for only after the kinds that can be drawn, to tell the user of a shard's count files
  // what to do instead of just refusing them.
  if (header == CsvHeader(Chosen(PeopleCountColumns, axes)) ||
      header == CsvHeader(Chosen(ValueCountColumns, axes))) {
    rows.Fail(
        "holds the counts of a shard's --stats: merge the parts "
        "first, then plot the merged file");
  }
  // The function ends here without a value, so Fail must leave by an exception.
  rows.Fail("is no CSV file of the lab's that plot draws");
}

// The order matters: the file is checked first, then its kind settled, then the options held
// against that kind, and the outputs opened last. A refusal among these checks thus comes before
// an output is opened.
int Plot(const PlotOptions& options) {
  const CheckedInput input("plot", options.Input);
  // Before its columns are trusted to say what it is.
  input.Check();
  const CsvRows rows("plot", input);
  const std::string header = rows.Header();
  const QJsonObject runs = input.Sidecar()[SidecarKey::Runs].toObject();
  // The sidecar tells which axes were swept, and these decide the headers to expect. A sidecar of
  // another sweep would make a good file unrecognisable.
  const PlotKind kind = KindOf(rows, header, AxesOf(DesignOf(runs)));
  if (!options.Y.empty() && kind.Draw != DrawStats && kind.Draw != DrawSteps) {
    throw InputError("--y goes with a --stats file or --steps rows");
  }
  if (!options.SummaryOf.empty() && options.Y.empty()) {
    throw InputError("--summary-of goes with --y");
  }
  const MeasureSummary summary = ParseSummaryOf(options.SummaryOf);
  const SweepDesign design = DesignOf(runs);
  // Only charts that show the two groups themselves can be narrowed to one of them: a --y chart
  // shows a single column and a summary shows endings.
  const bool lines =
      options.Y.empty() && kind.Draw != DrawSummary;  // of the groups
  const PlotSelection selection(
      options.Selection, design,
      {.Design = kind.Draw != DrawRun,
       .Group = lines,
       .Ending = kind.Draw == DrawSummary,
       .Kinds = "a run's --csv, a sweep's --csv, --steps, --stats or "
                "--survival, without --y"});
  const std::vector<DesignPoint> chosen = selection.PointsOf(design);
  // Each option may match some point and yet no point match them all: with the pairs 10/20 and
  // 30/40, --a 10 and --b 40 are both in the file but never together. A run's file has no design
  // points to choose from, so it is exempt.
  if (kind.Draw != DrawRun && chosen.empty()) {
    throw InputError(
        "the rows chosen by --slider, --a, --b, --land-size, "
        "--a-survives-with and --b-dies-with together are of no design "
        "point of the file");
  }
  if (options.LogX && !kind.TimeSeries) {
    throw InputError(
        "--log-x goes with rows over the generations: a run's "
        "--csv, --steps, --stats or --survival");
  }
  if (options.AtRisk && kind.Draw != DrawSurvival) {
    throw InputError("--at-risk goes with a --survival file");
  }
  // Starts from the look's defaults; size and resolution are replaced only when given.
  ChartLook look;
  if (!options.Size.empty()) {
    look.Size = ParseSize(options.Size);
  }
  if (!options.Dpi.empty()) {
    // Repeated as text in the help of --dpi, so the two have to change together.
    constexpr std::int64_t FewestDpi = 24;
    constexpr std::int64_t MostDpi = 1200;
    look.Dpi =
        static_cast<int>(ParseWhole(options.Dpi, "--dpi", FewestDpi, MostDpi));
  }
  look.Title = options.Title;
  look.XLabel = options.XLabel;
  look.YLabel = options.YLabel;
  look.Subtitle = !options.NoSubtitle;
  look.Group = selection.Group();
  // Declared before the chart that is given it, so it is also destroyed after it.
  OutputSet outputs;
  ChartOutput chart(options.Out, outputs, "--out");
  // Counts the chosen points, not all in the file, so a narrower selection makes a large sweep
  // drawable. Kinds that do not give each design point a colour have no such limit.
  if (kind.Coloured && chosen.size() > MostPointsCharted) {
    throw InputError("--out: a chart tells at most " +
                     std::to_string(MostPointsCharted) +
                     " design points apart by their colours, and the rows "
                     "chosen have " +
                     std::to_string(chosen.size()) +
                     ": choose fewer (--slider, --a, --b, --land-size, "
                     "--a-survives-with, --b-dies-with)");
  }
  if (kind.Coloured) {
    chart.CheckPoints(chosen.size());
  }
  outputs.Reserve("the input", options.Input);
  // A copy, so that the name of the file drawn from enters only the outputs' record; the caption
  // and the Draw functions still get the runs as the input's sidecar has them.
  QJsonObject drawn = runs;
  // The path came from the command line as bytes in the platform's encoding, which Qt has to
  // convert for JSON.
  drawn[RunsKey::DrawnFrom] = QString::fromLocal8Bit(options.Input.c_str());
  outputs.Open(drawn);
  chart.Open();
  // The Drawing is a temporary that lasts until Draw returns, long enough for its references. Its
  // initialisers must keep the order of its fields. The caption gains "; drawn: ..." only when the
  // selection describes something, so a chart of the whole file carries the plain caption.
  kind.Draw(
      {.Rows = rows,
       .Runs = runs,
       .Caption = selection.Described().empty()
                      ? CaptionOf(runs)
                      : CaptionOf(runs) + "; drawn: " + selection.Described(),
       .Look = look,
       .LogX = options.LogX,
       .AtRisk = options.AtRisk,
       .Y = options.Y,
       .Design = LeadingColumns(design),
       .Chart = chart,
       .Selection = selection,
       .Summary = summary},
      header);
  return 0;
}

}  // namespace

// Only declares: the parser fills the options after this returns, and the action returned reads
// them later still. They are therefore held by a shared pointer, as locals of this function would
// be gone by then.
CommandAction DeclarePlot(CLI::App& command) {
  auto options = std::make_shared<PlotOptions>();
  command
      .add_option("file", options->Input,
                  "A CSV file that run, sweep or merge wrote, beside its "
                  "sidecar")
      ->type_name("FILE.csv")
      ->required();
  command
      .add_option(
          "--out", options->Out,
          "Write the chart here, as " + ChartFormatsNamed() + " by the ending")
      ->type_name(ChartPathType())
      ->required();
  command
      .add_option("--size", options->Size,
                  "The picture's width and height in pixels (100..20000 "
                  "each; default: 900x560)")
      ->type_name("WxH");
  // At 192 DPI, for example, texts and lines are drawn twice their screen size; the picture's size
  // in pixels is set by --size alone.
  command
      .add_option("--dpi", options->Dpi,
                  "The resolution it is to be printed at, 24..1200: texts "
                  "and lines are drawn DPI/96 times their screen size "
                  "(default: 96)")
      ->type_name("N");
  command.add_option("--title", options->Title,
                     "The chart's title in place of its own");
  command.add_option("--xlabel", options->XLabel,
                     "The horizontal axis's title in place of its own");
  command.add_option("--ylabel", options->YLabel,
                     "The vertical axis's title in place of its own");
  command.add_flag("--no-subtitle", options->NoSubtitle,
                   "No caption under the title (by default it says which "
                   "runs the chart shows, from the file's sidecar)");
  command.add_flag("--log-x", options->LogX,
                   "A logarithmic generation axis, from generation 1, "
                   "keeping each group's least and most people in each of "
                   "its pixel columns (a survival file's curves start "
                   "there)");
  command.add_flag("--at-risk", options->AtRisk,
                   "With a --survival file: a table under the chart of each "
                   "curve's runs at risk at the generation axis's ticks");
  command
      .add_option("--y", options->Y,
                  "With a --stats file or --steps rows: chart this column's "
                  "mean over the seeds, generation by generation, in the "
                  "band of its 95 % interval, a line for each design point: "
                  "of --stats a measure X (X_mean), a or b (the people), or "
                  "binder (Binder's cumulant, without a band); of --steps "
                  "group_a, group_b or a measure column")
      ->type_name("COLUMN");
  command
      .add_option("--summary-of", options->SummaryOf,
                  "With --y: the mean in its 95 % interval (default), or "
                  "the median in its quartiles")
      ->type_name("mean|median");
  // These options write into a member of the same shared object, so they live as long as the rest.
  AddPlotSelectionOptions(command, options->Selection);
  std::string kinds;
  // Only the names for help are read, and these do not depend on the axes, so axes with nothing
  // set will do. A kind added to PlotKinds shows up in the footer by itself.
  for (const PlotKind& kind : PlotKinds(SweptAxes{})) {
    kinds += kinds.empty() ? "" : ", ";
    kinds += kind.What;
  }
  command.footer(Wrapped(
      "The chart follows from the file's columns: " + kinds +
      ". Those of a sweep may be its shards' merged by merge. The caption "
      "comes from the file's sidecar, which is needed beside it and is "
      "checked against the file as read."));
  // Captures the pointer by value, which keeps the options alive for as long as the action itself
  // exists.
  return [options] { return Plot(*options); };
}
