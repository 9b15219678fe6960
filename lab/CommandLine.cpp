/*
 * Turns the command line into one of three jobs and an exit status. Each subcommand's options are
 * bound to the fields of its own struct, which parsing fills; the struct of the command given then
 * goes to Run, Sweep or Merge, whose result is the status. Requests for help and version, wrong
 * arguments and failures inside a command all arrive as exceptions at the handlers at the end. The
 * ranges and file endings in the help texts are only words: apart from the set-up names, no check
 * on a value is declared here.
 */
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "Commands.h"
#include "CsvColumns.h"
#include "LabCommands.h"
#include "Numbers.h"
#include "Output.h"
#include "Replay.h"
#include "Sidecar.h"

namespace {

// Read from SetupNames at each call, so run and sweep accept the same set-ups and a new entry in
// that table needs no change here.
std::vector<std::string> SetupNamesForTheCommandLine() {
  std::vector<std::string> names;
  for (const SetupName& setup : SetupNames) {
    names.emplace_back(setup.Name);
  }
  return names;
}

// `text` broken into lines of at most `width` characters, at spaces.
std::string Wrapped(const std::string& text, std::size_t width = 79) {
  // Breaks the line at the last space seen once it grows too long. With width 5, "abc def gh"
  // reaches "abc de", six characters, so the space at 3 becomes a line break and the next line
  // starts at 4; "def gh" is again six, so the space at 7 goes too. The space is replaced in
  // place, so the positions already noted stay right.
  std::string wrapped;
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wrapped += text[i];
    if (text[i] == ' ') {
      lastSpace = wrapped.size() - 1;
    }
    // A word longer than the width is left whole and its line broken at the space after it. A
    // space that itself starts a line is not replaced, which would leave an empty line.
    if (wrapped.size() - lineStart > width && lastSpace != std::string::npos &&
        lastSpace > lineStart) {
      wrapped[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      // No space can follow the one just used, so the new line begins with none to break at.
      lastSpace = std::string::npos;
    }
  }
  return wrapped;
}

}  // namespace

// Returns the command's own status, the parser's for help and version, or 2 for an error reported
// here.
int RunLab(int argc, char** argv) {
  GuardOutputs();
  RecordCommandLine(argc, argv);
  CLI::App app{"Replays, measures, sweeps and pictures runs of Tolvane."};
  app.name("tolvane-lab");
  // The flag makes parse() throw CallForVersion, so no command runs.
  app.set_version_flag("--version", TOLVANE_VERSION);
  // Exactly one subcommand: with none, parse() throws. The choice after parsing relies on this.
  app.require_subcommand(1);
  app.footer(
      "Every draw of a run follows from its seed and the scan order, so a run\n"
      "is replayed exactly. See 'tolvane-lab run --help', 'tolvane-lab sweep "
      "--help', 'tolvane-lab merge --help'.");

  // The options hold references into this struct, so it must outlive parse(). A field whose option
  // is not given keeps its initial value, and capture_default_str() copies that value into the
  // help when it is called, so defaults belong in the struct and not after the declarations.
  RunOptions run;
  CLI::App* runCommand =
      app.add_subcommand("run",
                         "One run, as the window makes it: a set-up, clicks, "
                         "the slider, then Run.");
  // A name outside the table is refused while parsing, before Run is called.
  runCommand
      ->add_option("--setup", run.Setup, "The set-up button (default: empty)")
      ->check(CLI::IsMember(SetupNamesForTheCommandLine()));
  // No option is declared to need or exclude another, so Run receives whatever combination was
  // typed, --land beside --setup included.
  runCommand
      ->add_option("--land", run.Land,
                   "Start from a saved land (.rle or .txt), with its "
                   "generation, random source and slider, in place of a "
                   "set-up")
      ->type_name("FILE");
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
                   "The randomness slider's position (0..10; default: 0, or "
                   "the saved land's)")
      ->type_name("P");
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
  runCommand->add_flag("--log-x", run.LogX,
                       "With --plot: a logarithmic generation axis, for long "
                       "runs");
  runCommand
      ->add_option("--save-land", run.SaveLand,
                   "Save the land at the --save-at generations, as RLE or a "
                   "text grid by the ending (FILE-G.rle for several); "
                   "--land resumes from it exactly")
      ->type_name("FILE.rle|FILE.txt");
  runCommand
      ->add_option("--save-at", run.SaveAt, "Generations to save, G[,G...]")
      ->type_name("G[,G...]");
  runCommand
      ->add_option("--frames", run.Frames,
                   "Picture the part the window shows (or the whole land, "
                   "with --whole-land) every --every generations, as "
                   "DIR/frame-000000.png on, for a video")
      ->type_name("DIR");
  runCommand
      ->add_option("--every", run.Every, "With --frames: every N generations")
      ->type_name("N");
  runCommand->add_flag("--whole-land", run.WholeLand,
                       "With --frames: the whole land, not the window's part");
  runCommand
      ->add_option("--plot", run.Plot,
                   "Chart the populations over the generations, as PNG or SVG "
                   "by the ending")
      ->type_name("FILE.png|FILE.svg");
  // Wrapped as a whole, after joining, because the length of the column list depends on the table.
  runCommand->footer(Wrapped(
      "CSV columns: " + CsvHelp(RunColumns) +
      ". One row per generation, from 0 (or the saved land's generation). "
      "Generations given to --png-at and --save-at count the same way. "
      "Without --setup random the random "
      "source starts as the program does at start-up (seeded with 1), so a "
      "run made right after the window opened is replayed exactly."));

  // Options belong to their subcommand: --setup after "sweep" fills this struct and leaves run's
  // alone, so the same name may have another default.
  SweepOptions sweep;
  CLI::App* sweepCommand = app.add_subcommand(
      "sweep",
      "Many runs: every slider position with every seed, from one start.");
  sweepCommand
      ->add_option("--setup", sweep.Setup,
                   "The set-up button (default: random)")
      ->check(CLI::IsMember(SetupNamesForTheCommandLine()));
  sweepCommand
      ->add_option("--land", sweep.Land,
                   "Start every run from a saved land (.rle or .txt) in place "
                   "of a set-up")
      ->type_name("FILE");
  sweepCommand
      ->add_option("--click", sweep.Clicks,
                   "A click on cell X,Y (0..99 each) after the start; repeat "
                   "for more, in order")
      ->type_name("X,Y");
  sweepCommand
      ->add_option("--slider", sweep.Sliders,
                   "Slider positions, A..B or A,B,C (0..10)")
      ->capture_default_str();
  sweepCommand
      ->add_option("--seeds", sweep.Seeds,
                   "For random: seeds A..B (calendar seconds, "
                   "0..4294967295)")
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
      ->add_option("--every", sweep.Every,
                   "With --steps: a row of every run every N generations")
      ->type_name("N");
  sweepCommand
      ->add_option("--steps", sweep.Steps,
                   "Write the rows of every run here, in long format ('-': "
                   "standard output)")
      ->type_name("FILE");
  sweepCommand
      ->add_option("--shard", sweep.Shard,
                   "Make part K (0..N-1) of N of the sweep, for 'merge' to "
                   "join")
      ->type_name("K/N");
  sweepCommand
      ->add_option("--plot", sweep.Plot,
                   "Chart the final populations by slider, their median, "
                   "quartiles and range over the seeds, as PNG or SVG by "
                   "the ending")
      ->type_name("FILE.png|FILE.svg");
  // RunColumns also describes the --steps rows, so a column added there shows in the help of both
  // run and sweep.
  sweepCommand->footer(Wrapped(
      "CSV columns: " + CsvHelp(SweepRunColumns) + ", " +
      CsvHelp(SweepFinalColumns) + ". --steps columns: " +
      CsvHelp(SweepRunColumns) + ", " + CsvHelp(RunColumns) +
      ". The rows come in a fixed order, sliders then seeds, whatever the "
      "number of jobs, each written as soon as it and all before it are "
      "done. Each file written has a sidecar FILE.json that says how it was "
      "made."));

  MergeOptions merge;
  CLI::App* mergeCommand = app.add_subcommand(
      "merge",
      "Join the shards of a sweep (sweep --shard) into what the sweep writes "
      "on one machine.");
  // Required only when merge is the command given; run and sweep parse without it.
  mergeCommand->add_option("--out", merge.Out, "Write the joined file here")
      ->type_name("FILE")
      ->required();
  // Without dashes the name is positional: it takes the arguments that belong to no option.
  mergeCommand
      ->add_option("parts", merge.Parts,
                   "The parts' --csv (or --steps) files, each beside its "
                   "sidecar")
      ->type_name("PART")
      ->required();

  // The library's own codes for parse errors are dropped, so a mistyped option and a failed
  // command both end with 2.
  const auto fail = [](const std::string& message) {
    std::fprintf(stderr, "tolvane-lab: error: %s\n", OneLine(message).c_str());
    return 2;
  };
  // Catches a mistyped command before the parser does, to name it in the message: "swep" is
  // refused here, while "--help" passes through for its dash. A new subcommand must be added to
  // this test too, or it is refused as unknown.
  if (argc > 1 && argv[1][0] != '-' && std::string(argv[1]) != "run" &&
      std::string(argv[1]) != "sweep" && std::string(argv[1]) != "merge") {
    return fail("unknown command '" + Shown(argv[1]) +
                "'; the commands are run, sweep and merge, see --help");
  }
  try {
    app.parse(argc, argv);
    if (runCommand->parsed()) {
      return Run(run);
    }
    if (mergeCommand->parsed()) {
      return Merge(merge);
    }
    // Neither run nor merge was parsed, so it is sweep. A further subcommand needs its own branch
    // above, or it would end up here.
    return Sweep(sweep);
  } catch (const CLI::CallForHelp& help) {
    // These three types derive from ParseError, so they must be caught before it; otherwise a
    // request for help would be reported as an error.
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
    // With the default action restored the signal ends the process here, and the caller sees a
    // death by SIGPIPE.
    std::raise(SIGPIPE);
    // Reached only if the signal is blocked; 128 plus the signal's number is what a shell reports
    // for such a death.
    return 128 + SIGPIPE;
  } catch (const LabError& error) {
    return fail(error.what());
  } catch (const OutputError& error) {
    return fail(error.what());
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
}
