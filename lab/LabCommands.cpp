/*
 * Turns a command line into one replayed run or a sweep of many, and writes the results as CSV
 * with optional pictures and charts. RunLab binds the options to structs of plain text, lets CLI11
 * fill them, then hands one struct to Run or Sweep. Those parse the text into a plan, gather the
 * output paths, refuse clashes and open the outputs, all before the replay starts. The replay then
 * calls back with rows, and the callback writes CSV lines while collecting what a chart needs.
 * Failures travel as exceptions to RunLab, which turns them into one line on stderr and an exit
 * code.
 */
#include "LabCommands.h"

#include <sched.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "Numbers.h"
#include "Output.h"
#include "Pictures.h"
#include "Pressed.h"
#include "Replay.h"
#include "Sweep.h"

namespace {

constexpr std::int64_t MostGenerations =
    std::numeric_limits<std::int64_t>::max();
// Seeds are kept as std::uint32_t in the plans, so text parsed up to this limit, 4294967295,
// survives the cast unchanged.
constexpr std::int64_t MostSeed = std::numeric_limits<std::uint32_t>::max();
// Small enough that the parsed number can be cast to int without loss.
constexpr std::int64_t MostJobs = 4096;
constexpr std::int64_t MostSlider = 10;

// Every option is taken as text and read by the lab's own parsers.
struct RunOptions {
  // An empty string stands for an option that was not given, so the fields without a default here
  // are tested with empty() before they are parsed.
  std::string Setup = "empty";
  std::string Seed;
  std::string Pressed;
  std::string Slider = "0";
  std::vector<std::string> Clicks;
  std::string Generations = "100";
  std::string Csv = "-";
  std::string Png;
  std::string PngAt;
  std::string Plot;
};

// Seeds has no default and Sweep refuses to start without it; an empty Jobs means one worker for
// each usable processor.
struct SweepOptions {
  std::string Sliders = "0..10";
  std::string Seeds;
  std::string Generations = "100";
  std::string Jobs;
  std::string Csv = "-";
  std::string Plot;
};

// The processors this process may run on (taskset, cgroups and batch
// schedulers narrow them), at least one.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call can fail, for instance when the kernel knows more processors than cpu_set_t has room
  // for. The count then comes from the standard library, which may answer 0 for unknown, hence the
  // floor of 1 there too.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1, CPU_COUNT(&set));
  }
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// Splits at the first comma and parses both halves with the same bounds, so "3,99" becomes column
// 3, row 99, while a coordinate of 100 is outside the range passed to ParseWhole.
CellClick ParseClick(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    throw LabError("--click: expected X,Y, got '" + Shown(text) + "'");
  }
  constexpr std::int64_t Last = LandSize - 1;
  return {
      static_cast<int>(ParseWhole(text.substr(0, comma), "--click", 0, Last)),
      static_cast<int>(ParseWhole(text.substr(comma + 1), "--click", 0, Last))};
}

// FILE for one generation; FILE with "-G" before its ending for several.
std::string PicturePath(const std::string& path, std::int64_t generation,
                        bool several) {
  if (!several) {
    return path;
  }
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot counts as an ending only in the last path component. For generation 50, "out/land.png"
  // becomes "out/land-50.png", while "v1.2/land" has its dot before the slash and becomes
  // "v1.2/land-50".
  const bool hasEnding =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasEnding ? path.substr(0, dot) : path;
  const std::string ending = hasEnding ? path.substr(dot) : "";
  return stem + "-" + std::to_string(generation) + ending;
}

// Qt's messages are not the lab's to print: a command-line tool says what
// went wrong in its own one line.
void QuietQt(QtMsgType type, const QMessageLogContext& /*context*/,
             const QString& message) {
  // Messages below fatal are dropped. Qt aborts the process once a handler returns from a fatal
  // message, so this one leaves first, with the error line printed and exit code 1. _Exit runs no
  // destructors or atexit handlers.
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "tolvane-lab: error: %s\n",
                 OneLine(message.toStdString()).c_str());
    std::_Exit(1);
  }
}

// Charts need an application object; none is shown, and no display is
// needed, whatever the environment asks for.
std::unique_ptr<QApplication> ChartApplication() {
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
  // static and outlast the returned object.
  static int argc = 1;
  static char name[] = "tolvane-lab";
  static char* argv[] = {name, nullptr};
  // Both calls must come before the constructor: it is there that Qt picks its platform plugin and
  // may print its first messages.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQt);
  return std::make_unique<QApplication>(argc, argv);
}

// Refuses two outputs that name one file, before anything is written.
void RequireDistinct(
    const std::vector<std::pair<std::string, std::string>>& outputs) {
  std::map<std::string, std::string> seen;
  for (const auto& [option, path] : outputs) {
    // The key is the file's identity rather than the path as typed. emplace leaves an existing
    // entry alone, so the message names the later option first and the earlier one second: with
    // "--csv a.png --plot a.png" it reads "--plot: 'a.png' is also the --csv output".
    const auto [at, added] = seen.emplace(OutputIdentity(path), option);
    if (!added) {
      throw LabError(option + ": '" + Shown(path) + "' is also the " +
                     at->second + " output");
    }
  }
}

// Checks the options that describe the run itself and turns them into numbers. It touches no
// files, so Run can call it before looking at any output option.
RunPlan MakeRunPlan(const RunOptions& options) {
  RunPlan plan;
  static const std::map<std::string, SetupKind> setups = {
      {"empty", SetupKind::Empty},
      {"group-a", SetupKind::GroupA},
      {"group-b", SetupKind::GroupB},
      {"random", SetupKind::Random}};
  // at() throws for a name that is not in the map, so these names must stay in step with the
  // IsMember list that RunLab gives to --setup.
  plan.Setup = setups.at(options.Setup);
  const bool seeded = !options.Seed.empty();
  const bool pressed = !options.Pressed.empty();
  if (plan.Setup == SetupKind::Random) {
    // The two flags are equal when both options were given or neither was, and both cases are
    // refused: the seed must have exactly one source.
    if (seeded == pressed) {
      throw LabError(
          "--setup random takes exactly one of --seed and --pressed");
    }
    plan.Seed = pressed ? PressedSeed(options.Pressed)
                        : static_cast<std::uint32_t>(
                              ParseWhole(options.Seed, "--seed", 0, MostSeed));
  } else if (seeded || pressed) {
    // A seed would have no effect on the other set-ups, so it is refused instead of being silently
    // ignored.
    throw LabError("--seed and --pressed go with --setup random only");
  }
  plan.Slider =
      static_cast<int>(ParseWhole(options.Slider, "--slider", 0, MostSlider));
  // Clicks keep their command-line order, which the help text promises to the user.
  for (const std::string& click : options.Clicks) {
    plan.Clicks.push_back(ParseClick(click));
  }
  plan.Generations =
      ParseWhole(options.Generations, "--generations", 0, MostGenerations);
  return plan;
}

// Writes a CSV header and rows to an output.
void WriteLine(Output& output, const std::string& line) {
  output.Write(line);
  output.Write("\n");
}

// Validates everything first, then opens the outputs, then replays. Keep that order: a mistake in
// any option should be reported before a long run begins, and before a file is opened.
int Run(const RunOptions& options) {
  const RunPlan plan = MakeRunPlan(options);
  if (options.Png.empty() != options.PngAt.empty()) {
    throw LabError("--png and --png-at go together");
  }
  std::vector<std::int64_t> pngAt;
  if (!options.PngAt.empty()) {
    std::stringstream items(options.PngAt);
    std::string item;
    while (std::getline(items, item, ',')) {
      // The upper bound is the run's own length, so a picture cannot be asked for beyond the last
      // planned generation.
      pngAt.push_back(ParseWhole(item, "--png-at", 0, plan.Generations));
    }
    if (pngAt.empty()) {
      throw LabError("--png-at: expected G[,G...]");
    }
    // The callback below walks this list with one cursor as the generations rise, so it must be
    // ascending. Duplicates must go because the cursor moves one place per row, and because two
    // equal entries would also name the same file: "20,5,5" becomes 5, 20.
    std::sort(pngAt.begin(), pngAt.end());
    pngAt.erase(std::unique(pngAt.begin(), pngAt.end()), pngAt.end());
  }
  // Counted after duplicates are removed, so "--png-at 5,5" is a single picture and keeps the file
  // name as given.
  const bool several = pngAt.size() > 1;
  std::vector<std::pair<std::string, std::string>> outputs = {
      {"--csv", options.Csv}};
  for (const std::int64_t generation : pngAt) {
    outputs.emplace_back("--png",
                         PicturePath(options.Png, generation, several));
    // Called for its check alone; the returned format is not needed, since these pictures are
    // saved with SavePng.
    PictureFormat(outputs.back().second, "--png", false);
  }
  std::string plotFormat;
  if (!options.Plot.empty()) {
    plotFormat = PictureFormat(options.Plot, "--plot", true);
    outputs.emplace_back("--plot", options.Plot);
  }
  RequireDistinct(outputs);
  // Every output is opened, and so checked, before the run starts.
  Output csv(options.Csv, "--csv");
  std::vector<std::unique_ptr<Output>> pictures;
  for (std::size_t i = 0; i < pngAt.size(); ++i) {
    pictures.push_back(
        std::make_unique<Output>(outputs[i + 1].second, "--png"));
  }
  std::unique_ptr<Output> plot;
  // Held in a local so that the application object is still alive when the chart is saved near the
  // end of the function.
  std::unique_ptr<QApplication> application;
  std::optional<PopulationSeries> series;
  if (!options.Plot.empty()) {
    plot = std::make_unique<Output>(options.Plot, "--plot");
    application = ChartApplication();
    series.emplace(plan.Generations);
  }

  WriteLine(csv, "generation,group_a,group_b,cells_changed,draws");
  std::size_t nextPicture = 0;
  ReplayRun(plan, [&](const Land& land, const GenerationRow& row) {
    WriteLine(csv, std::to_string(row.Generation) + "," +
                       std::to_string(row.GroupA) + "," +
                       std::to_string(row.GroupB) + "," +
                       std::to_string(row.CellsChanged) + "," +
                       std::to_string(row.Draws));
    // The bounds test comes first, since nextPicture equals the size once every picture is saved.
    // With pictures at 5 and 20, the cursor waits at 5, is moved by row 5 and then waits for 20.
    if (nextPicture < pngAt.size() && pngAt[nextPicture] == row.Generation) {
      SavePng(LandPicture(land), *pictures[nextPicture]);
      ++nextPicture;
    }
    if (series) {
      series->Add(row.Generation, row.GroupA, row.GroupB);
    }
  });
  // The table is committed before the chart is drawn, so an error while charting comes after the
  // CSV is done.
  csv.Commit();
  if (plot) {
    SavePopulationPlot(*series, *plot, plotFormat);
  }
  return 0;
}

// Follows the same order as Run: parse, check for clashes, open, then compute. Run's single plan
// becomes a grid of slider positions and seeds.
int Sweep(const SweepOptions& options) {
  SweepPlan plan;
  for (const std::int64_t slider :
       ParseValues(options.Sliders, "--slider", 0, MostSlider)) {
    plan.Sliders.push_back(static_cast<int>(slider));
  }
  if (options.Seeds.empty()) {
    throw LabError("--seeds is required");
  }
  // Both ends of the span belong to the sweep, as the + 1 in the total below shows.
  const auto [firstSeed, lastSeed] =
      ParseSpan(options.Seeds, "--seeds", 0, MostSeed);
  plan.FirstSeed = static_cast<std::uint32_t>(firstSeed);
  plan.LastSeed = static_cast<std::uint32_t>(lastSeed);
  plan.Generations =
      ParseWhole(options.Generations, "--generations", 0, MostGenerations);
  plan.Jobs =
      options.Jobs.empty()
          ? UsableProcessors()
          : static_cast<int>(ParseWhole(options.Jobs, "--jobs", 1, MostJobs));
  std::vector<std::pair<std::string, std::string>> outputs = {
      {"--csv", options.Csv}};
  std::string plotFormat;
  if (!options.Plot.empty()) {
    plotFormat = PictureFormat(options.Plot, "--plot", true);
    outputs.emplace_back("--plot", options.Plot);
  }
  RequireDistinct(outputs);
  Output csv(options.Csv, "--csv");
  std::unique_ptr<Output> plot;
  std::unique_ptr<QApplication> application;
  SweepFinals finals;
  if (!options.Plot.empty()) {
    plot = std::make_unique<Output>(options.Plot, "--plot");
    application = ChartApplication();
  }

  // Widened to 64 bits before the + 1, because the full seed span 0..4294967295 holds 4294967296
  // seeds and would wrap to 0 in 32 bits. With 11 slider positions that makes 47244640256 runs.
  const std::uint64_t total =
      plan.Sliders.size() * (std::uint64_t{plan.LastSeed} - plan.FirstSeed + 1);
  // Progress redraws one line with a carriage return, which suits a terminal but would clutter a
  // log, so it is left out when stderr is redirected.
  const bool progress = isatty(STDERR_FILENO) != 0;
  std::uint64_t done = 0;
  auto shown = std::chrono::steady_clock::now();
  WriteLine(csv, "slider,seed,final_a,final_b,ended_at");
  // The callback changes csv, finals and done without a lock, so it depends on RunSweep making
  // these calls one at a time.
  RunSweep(plan, [&](const SweepRow& row) {
    WriteLine(csv, std::to_string(row.Slider) + "," + std::to_string(row.Seed) +
                       "," + std::to_string(row.FinalA) + "," +
                       std::to_string(row.FinalB) + "," +
                       (row.EndedAt ? std::to_string(*row.EndedAt) : ""));
    if (plot) {
      finals.Add(row);
    }
    ++done;
    const auto now = std::chrono::steady_clock::now();
    // Redrawn at most about five times a second, so that quick runs do not spend their time on the
    // terminal.
    if (progress && now - shown > std::chrono::milliseconds(200)) {
      shown = now;
      std::fprintf(stderr, "\rsweep: %llu of %llu runs",
                   static_cast<unsigned long long>(done),
                   static_cast<unsigned long long>(total));
    }
  });
  // The time limit above may have skipped the last runs, so the full count is printed once more,
  // with a newline to leave the line finished.
  if (progress) {
    std::fprintf(stderr, "\rsweep: %llu of %llu runs\n",
                 static_cast<unsigned long long>(total),
                 static_cast<unsigned long long>(total));
  }
  csv.Commit();
  if (plot) {
    SaveSweepPlot(finals, *plot, plotFormat);
  }
  return 0;
}

}  // namespace

int RunLab(int argc, char** argv) {
  GuardOutputs();
  CLI::App app{"Replays, measures, sweeps and pictures runs of Tolvane."};
  app.name("tolvane-lab");
  app.set_version_flag("--version", TOLVANE_VERSION);
  app.require_subcommand(1);
  app.footer(
      "Every draw of a run follows from its seed and the scan order, so a run\n"
      "is replayed exactly. See 'tolvane-lab run --help', 'tolvane-lab sweep "
      "--help'.");

  // CLI11 keeps references to these fields and fills them during parse(), so the struct must
  // outlive the app's use of it.
  RunOptions run;
  CLI::App* runCommand =
      app.add_subcommand("run",
                         "One run, as the window makes it: a set-up, clicks, "
                         "the slider, then Run.");
  runCommand->add_option("--setup", run.Setup, "The set-up button")
      ->check(CLI::IsMember({"empty", "group-a", "group-b", "random"}))
      ->capture_default_str();
  runCommand
      ->add_option("--seed", run.Seed,
                   "For random: the seed, the calendar second of the press "
                   "(0..4294967295)")
      ->type_name("N");
  runCommand
      ->add_option("--pressed", run.Pressed,
                   "For random: the local time \"YYYY-MM-DD HH:MM:SS\" at "
                   "which \"Random People\" was pressed, or that with its UTC "
                   "offset \"+HH:MM\"")
      ->type_name("TIME");
  runCommand
      ->add_option("--slider", run.Slider,
                   "The randomness slider's position (0..10)")
      ->type_name("P")
      ->capture_default_str();
  runCommand
      ->add_option(
          "--click", run.Clicks,
          "A click on cell X,Y (0..99 each) after the set-up; repeat for "
          "more, in order")
      ->type_name("X,Y");
  runCommand->add_option("--generations", run.Generations, "Generations to run")
      ->type_name("N")
      ->capture_default_str();
  runCommand
      ->add_option("--csv", run.Csv,
                   "Write the CSV here ('-': standard output)")
      ->type_name("FILE")
      ->capture_default_str();
  runCommand
      ->add_option("--png", run.Png,
                   "Picture the whole land at the --png-at generations, as "
                   "PNG (FILE-G.png for several)")
      ->type_name("FILE.png");
  runCommand
      ->add_option("--png-at", run.PngAt, "Generations to picture, G[,G...]")
      ->type_name("G[,G...]");
  runCommand
      ->add_option("--plot", run.Plot,
                   "Chart the populations over the generations, as PNG or SVG "
                   "by the ending")
      ->type_name("FILE.png|FILE.svg");
  runCommand->footer(
      "CSV columns: generation, group_a, group_b, cells_changed, draws; one "
      "row per\n"
      "generation, from 0 (the land as set up). Without --setup random the "
      "random\n"
      "source starts as the program does at start-up (seeded with 1), so a "
      "run made\n"
      "right after the window opened is replayed exactly.");

  SweepOptions sweep;
  CLI::App* sweepCommand = app.add_subcommand(
      "sweep", "Many random runs: every slider position with every seed.");
  sweepCommand
      ->add_option("--slider", sweep.Sliders,
                   "Slider positions, A..B or A,B,C (0..10)")
      ->capture_default_str();
  sweepCommand
      ->add_option("--seeds", sweep.Seeds,
                   "Seeds A..B (calendar seconds, 0..4294967295)")
      ->type_name("A..B");
  sweepCommand
      ->add_option("--generations", sweep.Generations, "Generations per run")
      ->type_name("N")
      ->capture_default_str();
  sweepCommand
      ->add_option("--jobs", sweep.Jobs,
                   "Worker threads (1..4096; default: the processors this "
                   "process may use)")
      ->type_name("N");
  sweepCommand
      ->add_option("--csv", sweep.Csv,
                   "Write the CSV here ('-': standard output)")
      ->type_name("FILE")
      ->capture_default_str();
  sweepCommand
      ->add_option("--plot", sweep.Plot,
                   "Chart the final populations by slider, as PNG or SVG by "
                   "the ending")
      ->type_name("FILE.png|FILE.svg");
  sweepCommand->footer(
      "CSV columns: slider, seed, final_a, final_b, ended_at (the first "
      "generation\n"
      "at which a group had died out or the land stood still; empty if none). "
      "The\n"
      "rows come in a fixed order, sliders then seeds, whatever the number of "
      "jobs,\n"
      "each written as soon as it and all before it are done.");

  // Gives usage and output errors the same shape, one line on stderr and exit code 2.
  const auto fail = [](const std::string& message) {
    std::fprintf(stderr, "tolvane-lab: error: %s\n", OneLine(message).c_str());
    return 2;
  };
  // Caught before CLI11 sees it, so that a mistyped command gets a message naming the two that
  // exist. Words starting with '-' are left to the parser, since they may be --help or --version.
  if (argc > 1 && argv[1][0] != '-' && std::string(argv[1]) != "run" &&
      std::string(argv[1]) != "sweep") {
    return fail("unknown command '" + Shown(argv[1]) +
                "'; the commands are run and sweep, see --help");
  }
  try {
    app.parse(argc, argv);
    if (runCommand->parsed()) {
      return Run(run);
    }
    // One subcommand is required, so if parse() returned and it was not run, it was sweep.
    return Sweep(sweep);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    return fail(error.what());
  } catch (const BrokenPipe&) {
    // The reader has gone, as with "| head": end quietly, as a broken pipe
    // ends a command-line tool.
    std::signal(SIGPIPE, SIG_DFL);
    // With the default action restored, the signal ends the process here and the shell sees a
    // death by SIGPIPE. The return is reached if the signal is blocked, and gives the code a shell
    // would show for it, 128 + 13 = 141.
    std::raise(SIGPIPE);
    return 128 + SIGPIPE;
  } catch (const LabError& error) {
    return fail(error.what());
  } catch (const OutputError& error) {
    return fail(error.what());
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
}
