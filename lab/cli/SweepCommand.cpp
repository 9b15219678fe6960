/*
 * Makes the runs of a design over slider positions, mixes and seeds, and writes their rows, the
 * tables made of them and charts. MakeSweepPlan turns the option text into a checked plan. Sweep
 * then finds where an interrupted sweep is to go on, if asked, declares and opens the outputs, and
 * has RunSweep call back with each step row and each finished run. SweepLines gives the text of
 * the rows both for writing them and for checking what a partial file holds, so that a resumed
 * sweep is judged by the same rules it writes by.
 */
#include <unistd.h>

#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include "Captions.h"
#include "ChartData.h"
#include "ChartOutput.h"
#include "Command.h"
#include "CsvColumns.h"
#include "Design.h"
#include "HelpText.h"
#include "LongTableColumns.h"
#include "MeasureOption.h"
#include "MeasureStatsColumns.h"
#include "OutputSet.h"
#include "PlanFacts.h"
#include "Progress.h"
#include "Resume.h"
#include "Starts.h"
#include "Sweep.h"
#include "SweepLines.h"
#include "SweepTables.h"
#include "TableColumns.h"

namespace {

// Where each long table goes (by LongTable), none where empty.
using LongPaths = std::array<std::string, LongTableCount>;

// Relies on the values of LongTable counting from 0 and staying below LongTableCount, as the
// result indexes arrays of that size.
constexpr std::size_t LongIndex(LongTable table) {
  return static_cast<std::size_t>(table);
}

bool AnyPath(const LongPaths& paths) {
  return std::any_of(paths.begin(), paths.end(),
                     [](const std::string& path) { return !path.empty(); });
}

// The options as CLI11 fills them in. An empty path means that the file, table or chart is not
// wanted; only --csv has a default, '-', which is standard output.
struct SweepOptions {
  SweepText Sweep;
  std::string Csv = "-";
  std::string Steps;
  std::string Plot;
  SweepTablePaths Tables;
  LongPaths Long;
  bool Quiet = false;
  bool Resume = false;
};

// What the command does: the sweep, and where it writes.
struct SweepCommandPlan {
  SweepPlan Sweep;
  std::string Csv;
  std::string Steps;  // none when empty
  std::string Plot;
  SweepTablePaths Tables;
  LongPaths Long;  // by LongTable, none where empty
  bool Quiet = false;
  bool Resume = false;  // an interrupted sweep's files continued
};

// Checks the options against one another and parses the sweep's text, throwing InputError on the
// first thing refused. Nothing is opened or written here.
SweepCommandPlan MakeSweepPlan(const SweepOptions& options) {
  SweepCommandPlan command;
  SweepText text = options.Sweep;
  // Not an option of its own: it follows from the outputs asked for, and has to be set before
  // ParseSweep, which reads it with the rest of the text. With --correlation alone it is true
  // although --steps is empty.
  text.Stepped = !options.Steps.empty() || !options.Tables.Stats.empty() ||
                 AnyPath(options.Long);
  command.Sweep = ParseSweep(text);
  // The engine learns here which long tables are wanted: those with a path, and no others.
  for (const LongTableColumns& table : LongTables) {
    if (!options.Long[LongIndex(table.Kind)].empty()) {
      command.Sweep.Tables.Add(table.Kind);
    }
  }
  command.Long = options.Long;
  // What the step rows measure, which --stats has the statistics of.
  if (command.Sweep.Measures.Any() && options.Steps.empty() &&
      options.Tables.Stats.empty()) {
    throw InputError("--measures goes with --steps or --stats");
  }
  command.Csv = options.Csv;
  command.Steps = options.Steps;
  command.Plot = options.Plot;
  command.Tables = options.Tables;
  // The flag is about the axis of the survival chart, so --plot, whose axis is the slider
  // position, does not satisfy it.
  if (options.Tables.LogX && options.Tables.PlotSurvival.empty()) {
    throw InputError(std::string("--log-x goes with ") + PlotSurvivalOption);
  }
  command.Quiet = options.Quiet;
  command.Resume = options.Resume;
  // The tables and the chart are made of every run, and a resumed sweep
  // makes only those left.
  if (command.Resume && (!command.Plot.empty() || command.Tables.Any())) {
    throw InputError(
        "--resume continues the rows of --csv, --steps, --correlation and "
        "--cluster-sizes: the tables and charts of a sweep are made in one "
        "go, or by merge from its parts");
  }
  return command;
}

// The files of rows --resume continues: --csv, then any --steps, then the
// long tables asked for.
std::vector<RowsFile> RowsFiles(const SweepLines& lines,
                                const SweepCommandPlan& command) {
  // The functions stored in these entries hold `lines` by reference, so the result must not
  // outlive it. An InputError about a file names it by its Option.
  std::vector<RowsFile> files{
      {.Option = "--csv",
       .Path = command.Csv,
       .Header = lines.RowsHeader(),
       .LinesPerRun = 1,
       .Fault = [&lines](std::uint64_t line, std::string_view text) {
         return lines.RowFault(line, text);
       }}};
  if (!command.Steps.empty()) {
    files.push_back(
        {.Option = "--steps",
         .Path = command.Steps,
         .Header = lines.StepsHeader(),
         .LinesPerRun = lines.StepsPerRun(),
         .Fault = [&lines](std::uint64_t line, std::string_view text) {
           return lines.StepFault(line, text);
         }});
  }
  // The tables asked for follow in the order of LongTables. RemadeFiles must give its pieces in
  // the same order, or a run made again would be compared with another file's bytes.
  for (const LongTableColumns& table : LongTables) {
    const std::string& path = command.Long[LongIndex(table.Kind)];
    if (path.empty()) {
      continue;
    }
    // A copy, so that the function below holds the kind itself and not a reference to the loop's
    // variable.
    const LongTable kind = table.Kind;
    // LinesPerRun is left at its default, as RunStart marks a table whose runs differ in length.
    // For the same reason Fault passes over the line's number: it does not tell which run the line
    // belongs to, so a line is judged by its text alone.
    files.push_back(
        {.Option = LongTableOptions[LongIndex(kind)],
         .Path = path,
         .Header = lines.LongHeader(kind),
         .Fault =
             [&lines, kind](std::uint64_t, std::string_view text) {
               return lines.LongFault(kind, text);
             },
         .RunStart =
             [&lines](std::uint64_t run) { return lines.LongRunStart(run); }});
  }
  return files;
}

// Run `run` made again: its bytes in each of RowsFiles' files, in order.
std::vector<std::string> RemadeFiles(const SweepLines& lines,
                                     const SweepCommandPlan& command,
                                     std::uint64_t run) {
  // All the pieces are made, and those of files not asked for are then dropped, so that the result
  // has one entry for each entry of RowsFiles.
  SweepLines::RunLines made = lines.Remade(run);
  std::vector<std::string> files{std::move(made.Row)};
  if (!command.Steps.empty()) {
    files.push_back(std::move(made.Steps));
  }
  // Goes by the value of LongTable, which RowsFiles matches only while LongTables lists the tables
  // in that order.
  for (std::size_t at = 0; at < LongTableCount; ++at) {
    if (!command.Long[at].empty()) {
      files.push_back(std::move(made.Long[at]));
    }
  }
  return files;
}

// Carries out the plan in a fixed order: find the point to resume from, declare the outputs, open
// them, write the headers still missing, make the runs, put the files of rows in place, and last
// finish the tables and the chart.
int Sweep(const SweepCommandPlan& command) {
  // A copy, because the runs already done are entered in it when a sweep is resumed.
  SweepPlan plan = command.Sweep;
  const QJsonObject facts = SidecarRuns(SweepFacts(plan), plan.Start);
  // Where the interrupted sweep's rows end, set as the plan's runs done.
  std::optional<ResumePoint> point;
  const SweepLines lines(plan);
  if (command.Resume) {
    // Done before any output is declared, so a continuation that is refused ends the command
    // without one being opened.
    point = FindResumePoint(
        RowsFiles(lines, command), facts, RunsOf(plan).Count,
        [&](std::uint64_t run) { return RemadeFiles(lines, command, run); });
    // The count is of runs whole in every file. Where --csv holds 12 runs and --steps only 10, it
    // is 10: the CSV is cut back to its first 10 rows, and the sweep goes on with run 10, counted
    // from 0.
    plan.Done = point->Runs;
  }
  OutputSet outputs;
  // The rows of a long sweep are what an interruption should not lose,
  // where they can be continued: when every file of rows is kept.
  const bool resumable =
      !WrittenDirectly(command.Csv) &&
      (command.Steps.empty() || !WrittenDirectly(command.Steps)) &&
      std::none_of(command.Long.begin(), command.Long.end(),
                   [](const std::string& path) {
                     return !path.empty() && WrittenDirectly(path);
                   });
  // Nothing for a file an interrupted sweep put in place whole already,
  // which is left as it is.
  const auto declareRows =
      [&](const char* option, const std::string& path,
          std::size_t file) -> std::optional<OutputSet::Id> {
    // The path is still made known to `outputs`, though no output comes of it. The missing Id
    // becomes a null pointer further down, and the writers skip such a file.
    if (point && !point->Bytes[file]) {
      outputs.Reserve(option, path);
      return std::nullopt;
    }
    const OutputSet::Id id = resumable ? outputs.DeclareRows(option, path)
                                       : outputs.Declare(option, path);
    // The rest of the file after these bytes is cut off. A count of 0 drops all of it, and its
    // header is then written again before the first row.
    if (point) {
      outputs.Resume(id, *point->Bytes[file]);
    }
    return id;
  };
  // The number is the file's place in RowsFiles, by which its entry in ResumePoint::Bytes is
  // found; --steps, where given, comes second.
  const std::optional<OutputSet::Id> csvId =
      declareRows("--csv", command.Csv, 0);
  std::optional<OutputSet::Id> stepsId;
  if (!command.Steps.empty()) {
    stepsId = declareRows("--steps", command.Steps, 1);
  }
  // Each long table's output and its place among the files of rows.
  struct LongOutput {
    LongTable Kind;
    std::optional<OutputSet::Id> Id;
    std::size_t File;
    // Filled in once the outputs are open. It stays null for a table that is in place whole
    // already.
    Output* Rows = nullptr;
  };
  std::vector<LongOutput> longs;
  for (const LongTableColumns& table : LongTables) {
    const std::size_t at = LongIndex(table.Kind);
    if (!command.Long[at].empty()) {
      const std::size_t file = 1 + (stepsId ? 1 : 0) + longs.size();
      longs.push_back(
          {table.Kind,
           declareRows(LongTableOptions[at], command.Long[at], file), file});
    }
  }
  ChartOutput chart(command.Plot, outputs);
  // A logarithmic axis has no place for generation 0, so the last generation must be at least 1. A
  // start at generation 0 run for 0 generations is refused; a land saved at generation 500 passes
  // even then.
  if (command.Tables.LogX &&
      FirstGeneration(plan.Start) + plan.Generations < 1) {
    throw InputError(std::string("--log-x: ") + LogAxisHasNoPlace);
  }
  // Takes `outputs` to declare its own files there, so it has to be made before they are opened.
  // Whether the sweep is a part matters to it because a part's tables carry what merge needs in
  // place of the finished figures.
  SweepTables tables(command.Tables, plan.Part.has_value(), AxesOf(plan),
                     plan.Measures, DesignPoints(plan).size(), outputs);
  // Everything to be written is declared by now, and no run has been made yet: a path that cannot
  // be opened ends the command before hours of work, not after.
  outputs.Open(facts);
  chart.Open();
  tables.Open();
  // Null where --steps was not asked for, or where a file is in place whole already; each use
  // below tests for it.
  Output* csv = csvId ? &outputs[*csvId] : nullptr;
  Output* steps = stepsId ? &outputs[*stepsId] : nullptr;
  for (LongOutput& table : longs) {
    table.Rows = table.Id ? &outputs[*table.Id] : nullptr;
  }
  // Where not even the header was kept, it is written again.
  const auto headed = [&](std::size_t file) {
    // False for a sweep begun afresh, which has no point to resume from, and for a file cut back
    // to 0 bytes; in both cases the header is still to be written.
    return point && point->Bytes[file].value_or(0) != 0;
  };
  // Gathers the finished runs for --plot alone, and stays empty without it.
  SweepFinals finals;
  bool rowsOnTheTerminal = false;
  // Progress has to know whether rows appear on the same terminal as its line. An output to '-'
  // counts only while standard output is a terminal, so rows sent through a pipe or into a file do
  // not.
  for (const OutputSet::Declared& output : outputs.All()) {
    rowsOnTheTerminal =
        rowsOnTheTerminal || (output.Path == "-" && isatty(STDOUT_FILENO) != 0);
  }
  // Counts only the runs still to be made: of 100 runs with 40 done, 60. The smaller of the two
  // numbers is taken away so that the difference cannot fall below 0.
  Progress progress(
      RunsOf(plan).Count - std::min(plan.Done, RunsOf(plan).Count),
      command.Quiet, rowsOnTheTerminal);

  if (csv && !headed(0)) {
    WriteLine(*csv, lines.RowsHeader());
  }
  if (steps && !headed(1)) {
    WriteLine(*steps, lines.StepsHeader());
  }
  for (const LongOutput& table : longs) {
    if (table.Rows && !headed(table.File)) {
      WriteLine(*table.Rows, lines.LongHeader(table.Kind));
    }
  }
  // Each long table's lines of a step row.
  const auto writeLong = [&](const SweepRow& run, const GenerationRow& step) {
    // Write and not WriteLine, as a step row may give a table several lines or none, and the text
    // brings its own line ends.
    for (const LongOutput& table : longs) {
      if (table.Rows) {
        table.Rows->Write(lines.LongLines(table.Kind, run, step));
      }
    }
  };
  // The callbacks write to the outputs, the tables, `finals` and `progress` without a lock of
  // their own, so RunSweep has to call them one at a time, however many threads make the runs.
  // They hold this function's variables by reference and are good only during the call. An output
  // not asked for is skipped in each.
  RunSweep(plan, {.Step =
                      [&](const SweepRow& run, const GenerationRow& step) {
                        if (steps) {
                          WriteLine(*steps, lines.StepLine(run, step));
                        }
                        writeLong(run, step);
                        tables.AddStep(run, step);
                      },
                  .Row =
                      [&](const SweepRow& row) {
                        // Progress counts the run only after its row has gone to every output that
                        // wants it.
                        if (csv) {
                          WriteLine(*csv, lines.Row(row));
                        }
                        if (chart) {
                          finals.Add(row);
                        }
                        tables.Row(row);
                        progress.Done();
                      },
                  .FewerJobs =
                      [&](int started) {
                        // Goes to standard error, as standard output may be carrying the rows. It
                        // is a notice and no failure: the sweep goes on with the threads it has.
                        std::fprintf(
                            stderr,
                            "tolvane-lab: the system gave %d of the %d "
                            "threads that --jobs asked for; the sweep "
                            "goes on with those\n",
                            started, plan.Jobs);
                      },
                  // A slow sweep's rows are read as they come.
                  .Idle =
                      [&] {
                        // Called between rows, so that rows already made reach a reader, and the
                        // progress line moves, even while a single run takes long.
                        outputs.FlushWaiting();
                        progress.Tick();
                      }});
  progress.End();
  // Every file of rows is written out before any is put in place: one
  // that fails leaves the others partial too, to continue them all.
  std::vector<Output*> rowsFiles{csv, steps};
  for (const LongOutput& table : longs) {
    rowsFiles.push_back(table.Rows);
  }
  for (Output* rows : rowsFiles) {
    if (rows) {
      rows->Settle();
    }
  }
  // An interruption between two of these commits leaves some files in place and others partial.
  // That is the case in which a resumed sweep finds no byte count for a file and leaves it alone.
  for (Output* rows : rowsFiles) {
    if (rows) {
      rows->Commit();
    }
  }
  // The tables and the chart come after the rows are in place, so a failure in making them does
  // not cost the rows of a sweep already finished. The generations passed are the first and the
  // last of a run, counted from the start's own generation.
  const std::int64_t first = FirstGeneration(plan.Start);
  tables.Finish(DesignPoints(plan), CaptionOf(facts), first,
                first + plan.Generations);
  if (chart) {
    chart.Library().SaveSweepPlot(finals, CaptionOf(facts), {}, chart.File(),
                                  chart.Format());
  }
  return 0;
}

}  // namespace

// The fields bound here are written when CLI11 parses, after this function has returned, so the
// options live behind a shared pointer that the returned action holds too.
CommandAction DeclareSweep(CLI::App& command) {
  auto options = std::make_shared<SweepOptions>();
  SweepOptions& sweep = *options;
  AddStartOptions(command, sweep.Sweep.Start,
                  "its generation and random source");
  // Lists and ranges are kept as text here and read by ParseSweep later, so a malformed one is
  // reported when the action runs. capture_default_str shows in the help what the field holds at
  // this moment, so a default must be set in the struct and not afterwards.
  command
      .add_option("--slider", sweep.Sweep.Sliders,
                  "Slider positions, A..B or A,B,C (0..10)")
      ->capture_default_str();
  command
      .add_option(
          "--seeds", sweep.Sweep.Seeds,
          "Seeds A..B, A,B,C or one (0..4294967295): for random, calendar "
          "seconds; for mix, the seeds of its draws; for any other start, "
          "replicates of it, the random source seeded with each right after "
          "the start")
      ->type_name("SEEDS");
  command
      .add_option("--generations", sweep.Sweep.Generations,
                  "Generations per run")
      ->type_name("N")
      ->capture_default_str();
  command
      .add_option("--jobs", sweep.Sweep.Jobs,
                  "Worker threads (1..4096; default: the processors this "
                  "process may use)")
      ->type_name("N");
  command
      .add_option("--csv", sweep.Csv,
                  "Write the CSV here ('-': standard output)")
      ->type_name("FILE")
      ->capture_default_str();
  command
      .add_option(
          "--every", sweep.Sweep.Every,
          "With --steps, --stats or a long table: a row of every run every N "
          "generations; log:K (K 1..1000) at K generations a "
          "decade, round(10^(i/K)), with 0 and the last")
      ->type_name("N|log:K");
  command
      .add_option("--at", sweep.Sweep.At,
                  "With --steps, --stats or a long table, in place of --every: "
                  "the rows "
                  "of every run at these generations after the start, "
                  "ascending, none beyond --generations")
      ->type_name("G,G,...");
  command
      .add_option("--mix", sweep.Sweep.Mix,
                  "With --setup mix, in place of --a and --b: the mixes "
                  "A/B (each 0..100, A + B at most 100), the design's points "
                  "in this order")
      ->type_name("A/B,A/B,...");
  command
      .add_option("--steps", sweep.Steps,
                  "Write the rows of every run here, in long format ('-': "
                  "standard output)")
      ->type_name("FILE");
  command
      .add_option("--shard", sweep.Sweep.Shard,
                  "Make part K (0..N-1) of N of the sweep, for 'merge' to "
                  "join")
      ->type_name("K/N");
  command
      .add_option("--plot", sweep.Plot,
                  "Chart the final populations by slider position (and mix), "
                  "their median, quartiles and range over the seeds, as " +
                      ChartFormatsNamed() + " by the ending")
      ->type_name(ChartPathType());
  command.add_flag(
      "--resume", sweep.Resume,
      "Continue an interrupted sweep, given the same arguments: its --csv, "
      "--steps and long table files go on from the FILE.partial it left");
  command.add_flag("--quiet", sweep.Quiet,
                   "No progress on standard error (on a terminal a line kept "
                   "up to date, elsewhere one a minute)");
  AddMeasuresOption(command, sweep.Sweep.Measures,
                    "the --steps rows (and --stats)");
  // The names of the table options are constants because the footer below names them as well, and
  // the check of --log-x names one in its message.
  command
      .add_option(SummaryOption, sweep.Tables.Summary,
                  "Write how the runs ended here: a row per slider position "
                  "(and mix) and ending, its share and 95 % Wilson interval")
      ->type_name("FILE");
  command
      .add_option(SurvivalOption, sweep.Tables.Survival,
                  "Write each group's Kaplan-Meier survival here, per slider "
                  "position (and mix), with 95 % intervals")
      ->type_name("FILE");
  command
      .add_option(SurvivalSummaryOption, sweep.Tables.SurvivalSummary,
                  "Write each group's restricted mean survival time and "
                  "median survival, with their errors, here, per slider "
                  "position (and mix)")
      ->type_name("FILE");
  command
      .add_option(PlotSurvivalOption, sweep.Tables.PlotSurvival,
                  "Chart the survival curves with their bands, as " +
                      ChartFormatsNamed() + " by the ending")
      ->type_name(ChartPathType());
  command.add_flag("--log-x", sweep.Tables.LogX,
                   "With --plot-survival: a logarithmic generation axis, "
                   "from generation 1");
  command
      .add_option(StatsOption, sweep.Tables.Stats,
                  "With --every or --at: write the people's statistics over "
                  "the seeds here (and each measure's, with --measures), per "
                  "slider position (and mix) and step generation")
      ->type_name("FILE");
  // Bound to the table's own element of Long, so MakeSweepPlan and Sweep find the path by the same
  // index; the array must keep its place for as long as the command may be parsed.
  command
      .add_option(CorrelationOption,
                  sweep.Long[LongIndex(LongTable::Correlation)],
                  "With --every or --at: write each group's pair "
                  "correlation C(r) "
                  "at every step row here, in long format")
      ->type_name("FILE");
  command
      .add_option(ClusterSizesOption,
                  sweep.Long[LongIndex(LongTable::ClusterSizes)],
                  "With --every or --at: write each group's clusters by "
                  "size at "
                  "every step row here, in long format")
      ->type_name("FILE");
  // The lists of columns come from the tables of columns themselves, so the help follows a change
  // to them. The counts of values are listed without their leading design columns, which subspan
  // skips by the number of those columns, since the text before them has named these already.
  command.footer(Wrapped(
      "CSV columns: " + CsvHelp(RunKeyColumns) + ", " +
      CsvHelp(SweepFinalColumns) +
      ". --steps columns: " + CsvHelp(RunKeyColumns) + ", " +
      CsvHelp(RunColumns) + "; with --measures, " + MeasureColumnsHelp() +
      ". " + SummaryOption + " columns: " + CsvHelp(SummaryColumns) + ". " +
      SurvivalOption + " columns: " + CsvHelp(SurvivalColumns) + ". " +
      SurvivalSummaryOption + " columns: " + CsvHelp(SurvivalSummaryColumns) +
      "; with --shard, the " + SurvivalOption + " columns, for merge. " +
      StatsOption + " columns: " + CsvHelp(StatsColumns) +
      "; with --measures, for every measure column X in their order, " +
      MeasureStatsHelp() +
      "; with --shard, the counts they are made of, for merge: " +
      CsvHelp(PeopleCountColumns) +
      ", or with --measures the counts of every column's values, after the "
      "design columns: " +
      CsvHelp(std::span(ValueCountColumns)
                  .subspan(DesignPointColumns<ValueCountRow>.size())) +
      ". " + CorrelationOption + " columns: " + CsvHelp(RunKeyColumns) + ", " +
      CsvHelp(CorrelationColumns) +
      "; a group absent at a step has no rows there. " + ClusterSizesOption +
      " columns: " + CsvHelp(RunKeyColumns) + ", " +
      CsvHelp(ClusterSizeColumns) +
      ". The rows come in a fixed order, sliders, then --a and --b, then "
      "--size, --a-survives-with and --b-dies-with, then seeds, whatever "
      "the "
      "number of jobs, each written as soon as it and all before it are "
      "done. Where --csv, --steps and the long tables are files, each grows as "
      "FILE.partial, its complete rows, until the sweep ends, and an "
      "interrupted sweep leaves them for --resume. Each "
      "file written has a sidecar FILE.json that says how it was made."));
  // The plan is made only when the action is called, once the options hold what the command line
  // gave.
  return [options] { return Sweep(MakeSweepPlan(*options)); };
}
