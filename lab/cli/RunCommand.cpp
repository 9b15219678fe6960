/*
 * Replays one run and writes a CSV row for each generation, with pictures, saved lands, video
 * frames and a population chart where asked for. The option text is gathered in RunOptions; when
 * the command's action is called, MakeRunPlan checks it and turns it into a RunCommandPlan, which
 * Run carries out. Arguments are refused before any output is declared, and outputs are opened
 * before the first generation is computed, so that a long run is not lost to a mistake that could
 * be seen at once. During the replay a single callback feeds all the outputs from the same row and
 * land.
 */
#include <QJsonObject>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AtGenerations.h"
#include "Captions.h"
#include "ChartData.h"
#include "ChartOutput.h"
#include "Command.h"
#include "CsvColumns.h"
#include "Frames.h"
#include "HelpText.h"
#include "LandFile.h"
#include "MeasureOption.h"
#include "OutputSet.h"
#include "PictureFormat.h"
#include "PictureLibrary.h"
#include "PlanFacts.h"
#include "Replay.h"
#include "Starts.h"

namespace {

// The options as CLI11 fills them in, most still unparsed text. An empty string stands for an
// option not given, which the checks of pairs in MakeRunPlan rely on.
struct RunOptions {
  RunText Run;
  std::string Csv = "-";
  std::string Png;
  std::string PngAt;
  std::string SaveLand;
  std::string SaveAt;
  std::string Frames;  // a folder
  std::string Every;
  bool WholeLand = false;
  std::string Plot;
  bool LogX = false;
  std::string Measures;
};

// What the command does: the run, and what it writes when.
struct RunCommandPlan {
  RunPlan Run;
  std::string Csv;
  AtGenerationsPlan Pictures;
  AtGenerationsPlan Lands;
  // Not owned: it points at the format that LandFormatOf returns by reference. It is null without
  // --save-land, and is followed only when a land is due.
  const LandFormat* LandsFormat = nullptr;  // with Lands
  std::string Frames;
  // Keeps its 1 where --every is not given, which is also where Frames is empty, as the two
  // options are accepted only together.
  std::int64_t Every = 1;
  bool WholeLand = false;
  std::string Plot;
  bool LogX = false;
  MeasureSet Measures;
};

// Checks what the options ask of one another and parses their text, throwing InputError on the
// first thing refused. The run is parsed first because the generations for pictures and lands are
// read against its own first and last: a land saved at generation 500 and run for 200 more gives
// 500 and 700, not 0 and 200.
RunCommandPlan MakeRunPlan(const RunOptions& options) {
  RunCommandPlan plan;
  plan.Run = ParseRun(options.Run);
  const std::int64_t start = FirstGeneration(plan.Run);
  const std::int64_t last = start + plan.Run.Generations;
  // The two emptinesses differ exactly when one option is given without the other, so both or
  // neither pass. The same test serves the other pairs below.
  if (options.Png.empty() != options.PngAt.empty()) {
    throw InputError("--png and --png-at go together");
  }
  if (options.SaveLand.empty() != options.SaveAt.empty()) {
    throw InputError("--save-land and --save-at go together");
  }
  plan.Pictures =
      ParseAtGenerations(options.Png, options.PngAt, "--png-at", start, last);
  // Called only for its check of each path: the format it returns is not kept, as PNG is the one
  // choice offered.
  for (const std::string& path : plan.Pictures.Paths) {
    PictureFormat(path, "--png", {"png"});
  }
  if (options.Frames.empty() != options.Every.empty()) {
    throw InputError("--frames and --every go together");
  }
  if (options.LogX && options.Plot.empty()) {
    throw InputError("--log-x goes with --plot");
  }
  if (options.WholeLand && options.Frames.empty()) {
    throw InputError("--whole-land goes with --frames");
  }
  if (!options.Every.empty()) {
    plan.Every = ParseEvery(options.Every);
  }
  plan.Lands = ParseAtGenerations(options.SaveLand, options.SaveAt, "--save-at",
                                  start, last);
  // Without --save-land there is no ending to find a format by, so the pointer stays null.
  if (!options.SaveLand.empty()) {
    plan.LandsFormat = &LandFormatOf(options.SaveLand, "--save-land");
  }
  plan.Csv = options.Csv;
  plan.Frames = options.Frames;
  plan.WholeLand = options.WholeLand;
  plan.Plot = options.Plot;
  plan.LogX = options.LogX;
  plan.Measures = ParseMeasures(options.Measures);
  return plan;
}

// Carries out the plan. The order matters: everything is declared in `outputs` first, then opened,
// then written, and the chart is drawn last, from the series gathered on the way.
int Run(const RunCommandPlan& plan) {
  const std::int64_t start = FirstGeneration(plan.Run);
  const std::int64_t last = start + plan.Run.Generations;
  OutputSet outputs;
  const OutputSet::Id csvId = outputs.Declare("--csv", plan.Csv);
  AtGenerations pictures("--png", plan.Pictures, outputs);
  AtGenerations lands("--save-land", plan.Lands, outputs);
  ChartOutput chart(plan.Plot, outputs);
  Frames frames(plan.Frames, start, plan.Every, plan.WholeLand);
  // Has to follow the declarations above, as the folder of frames is compared with the outputs
  // declared so far.
  frames.RequireApart(outputs);
  const QJsonObject runs =
      SidecarRuns(RunFacts(plan.Run, plan.Measures), plan.Run);
  // Every output is opened, and so checked, before the run starts.
  outputs.Open(runs);
  frames.Open(runs);
  chart.Open();
  // The picture library is asked for only when there is a picture to draw. The null pointer is not
  // followed otherwise, since the callback uses it only where `pictures` has an output due.
  PictureLibrary* drawer =
      plan.Pictures.Paths.empty() ? nullptr : &Pictures("--png");
  Output& csv = outputs[csvId];
  std::optional<PopulationSeries> series;
  // Without --plot no series exists, and the callback then gathers nothing for one.
  if (chart) {
    series.emplace(start, last, plan.LogX, ChartLook{}.Size.width());
  }

  // The header and each line are made from these same columns, so adding a measure changes both
  // alike.
  const auto columns = RowColumns(plan.Measures);
  WriteLine(csv, CsvHeader(columns));
  // The callback runs once per row, while `run` holds the land at that row's generation. Pictures,
  // frames and lands must therefore be written inside it: afterwards the land has moved on.
  ReplayRun(
      plan.Run,
      [&](const RunState& run, const GenerationRow& row) {
        WriteLine(csv, CsvLine(columns, row));
        if (Output* picture = pictures.Due(row.Generation)) {
          drawer->SaveLandPng(run.TheLand, PictureLibrary::LandPart::Outlined,
                              *picture);
        }
        frames.Add(run.TheLand, row.Generation);
        if (Output* saved = lands.Due(row.Generation)) {
          // A saved land is committed as soon as it is written, not at the end of the run, so the
          // lands already saved do not wait for the generations still to come.
          saved->Write(plan.LandsFormat->Write(run));
          saved->Commit();
        }
        if (series) {
          series->Add(row.Generation, row.GroupA, row.GroupB);
        }
      },
      plan.Measures);
  // Reached only when the whole run has been replayed: an exception from the replay or from a
  // write passes this line by, and the CSV is not committed.
  csv.Commit();
  if (chart) {
    chart.Library().SavePopulationPlot(*series, CaptionOf(runs), {},
                                       chart.File(), chart.Format());
  }
  return 0;
}

// "RLE or a text grid".
std::string LandFormatNames() {
  // Built from the table of formats, so the help names a new format without a change here.
  std::vector<std::string> names;
  for (const LandFormat& format : LandFormats()) {
    names.emplace_back(format.Name);
  }
  return SentenceList(names, "or");
}

// "FILE.rle|FILE.txt".
std::string LandFileTypes() {
  std::string types;
  for (const LandFormat& format : LandFormats()) {
    // `types` is still empty at the first format only, so the bar goes between entries and not
    // before the first.
    types += (types.empty() ? "FILE" : "|FILE") + std::string(format.Ending);
  }
  return types;
}

}  // namespace

// CLI11 keeps references to the fields it is given and writes to them when it parses, after this
// function has returned. The options are therefore held by a shared pointer, and the copy in the
// returned action keeps them alive.
CommandAction DeclareRun(CLI::App& command) {
  auto options = std::make_shared<RunOptions>();
  RunOptions& run = *options;
  AddStartOptions(command, run.Run.Start,
                  "its generation, random source and slider");
  command
      .add_option("--seed", run.Run.Seed,
                  "For random: the seed, the calendar second of the press; "
                  "for mix: the seed of its draws; for any other start: a "
                  "replicate, the random source seeded with it right after "
                  "the start (0..4294967295)")
      ->type_name("N");
  command
      .add_option("--pressed", run.Run.Pressed,
                  "For random: the local time \"YYYY-MM-DD HH:MM:SS\" at "
                  "which \"Random People\" was pressed, or that with its UTC "
                  "offset \"+HH:MM\"")
      ->type_name("TIME");
  command
      .add_option("--slider", run.Run.Slider,
                  "The randomness slider's position (0..10; default: 0, or "
                  "the saved land's)")
      ->type_name("P");
  command
      .add_option("--generations", run.Run.Generations, "Generations to run")
      ->type_name("N")
      ->capture_default_str();
  command
      .add_option("--csv", run.Csv, "Write the CSV here ('-': standard output)")
      ->type_name("FILE")
      ->capture_default_str();
  command
      .add_option("--png", run.Png,
                  "Picture the whole land at the --png-at generations, as "
                  "PNG (FILE-G.png for several)")
      ->type_name("FILE.png");
  command.add_option("--png-at", run.PngAt, "Generations to picture, G[,G...]")
      ->type_name("G[,G...]");
  command.add_flag("--log-x", run.LogX,
                   "With --plot: a logarithmic generation axis, for long "
                   "runs");
  command
      .add_option("--save-land", run.SaveLand,
                  "Save the land at the --save-at generations, as " +
                      LandFormatNames() +
                      " by the ending (FILE-G.rle for several); --land "
                      "resumes from it exactly")
      ->type_name(LandFileTypes());
  command.add_option("--save-at", run.SaveAt, "Generations to save, G[,G...]")
      ->type_name("G[,G...]");
  command
      .add_option("--frames", run.Frames,
                  "Picture the part the window shows (or the whole land, "
                  "with --whole-land) every --every generations, as "
                  "DIR/frame-000000.png on, for a video")
      ->type_name("DIR");
  command
      .add_option("--every", run.Every, "With --frames: every N generations")
      ->type_name("N");
  command.add_flag("--whole-land", run.WholeLand,
                   "With --frames: the whole land, not the window's part");
  command
      .add_option("--plot", run.Plot,
                  "Chart the populations over the generations, as " +
                      ChartFormatsNamed() + " by the ending")
      ->type_name(ChartPathType());
  AddMeasuresOption(command, run.Measures, "every row");
  command.footer(Wrapped(
      "CSV columns: " + CsvHelp(RunColumns) + "; with --measures, " +
      MeasureColumnsHelp() +
      ". One row per generation, from 0 (or the saved land's generation). "
      "Generations given to --png-at and --save-at count the same way. "
      "Without --setup random the random "
      "source starts as the program does at start-up (seeded with 1), so a "
      "run made right after the window opened is replayed exactly."));
  // The plan is made inside the action, not here, because the fields hold nothing but their
  // defaults until the command line has been parsed.
  return [options] { return Run(MakeRunPlan(*options)); };
}
