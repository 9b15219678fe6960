#include "LabCommands.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QFileInfo>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "OutputFile.h"
#include "Pictures.h"
#include "Pressed.h"
#include "Replay.h"
#include "Sweep.h"

namespace {

// Bad input, said in one line.
struct LabError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RunOptions {
  std::string Setup = "empty";
  std::optional<std::uint32_t> Seed;
  std::string Pressed;
  int Slider = 0;
  std::vector<std::string> Clicks;
  int Generations = 100;
  std::string Csv;
  std::string Png;
  std::vector<int> PngAt;
  std::string Plot;
};

struct SweepOptions {
  std::string Sliders = "0..10";
  std::string Seeds;
  int Generations = 100;
  int Jobs =
      static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  std::string Csv;
  std::string Plot;
};

// A whole number in 0..max, all of `text`.
long ParseWhole(const std::string& text, const std::string& what, long max) {
  long value = -1;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < 0 ||
      value > max) {
    throw LabError(what + ": '" + text + "' is not a whole number in 0.." +
                   std::to_string(max));
  }
  return value;
}

int ParseNumber(const std::string& text, const std::string& what) {
  return static_cast<int>(
      ParseWhole(text, what, std::numeric_limits<int>::max()));
}

// "A..B", inclusive, with 0 <= A <= B <= max.
std::pair<long, long> ParseSpan(const std::string& text,
                                const std::string& what, long max) {
  const std::size_t dots = text.find("..");
  if (dots == std::string::npos) {
    throw LabError(what + ": expected a range A..B, got '" + text + "'");
  }
  const long first = ParseWhole(text.substr(0, dots), what, max);
  const long last = ParseWhole(text.substr(dots + 2), what, max);
  if (first > last) {
    throw LabError(what + ": '" + text + "' is an empty range");
  }
  return {first, last};
}

// "A..B" (see ParseSpan) or "A,B,C", each in 0..max; max is small.
std::vector<long> ParseRange(const std::string& text, const std::string& what,
                             long max) {
  std::vector<long> values;
  if (text.find("..") != std::string::npos) {
    const auto [first, last] = ParseSpan(text, what, max);
    for (long value = first; value <= last; ++value) {
      values.push_back(value);
    }
    return values;
  }
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    values.push_back(ParseWhole(item, what, max));
  }
  if (values.empty()) {
    throw LabError(what + ": expected A..B or a list A,B,C, got '" + text +
                   "'");
  }
  return values;
}

CellClick ParseClick(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    throw LabError("--click: expected X,Y, got '" + text + "'");
  }
  const int x = ParseNumber(text.substr(0, comma), "--click");
  const int y = ParseNumber(text.substr(comma + 1), "--click");
  if (x >= LandSize || y >= LandSize) {
    throw LabError("--click " + text +
                   ": the cell must lie in 0..99 on both axes");
  }
  return {x, y};
}

void RequireWritable(const std::string& path, const std::string& what) {
  if (path.empty()) {
    return;
  }
  const QFileInfo info(QString::fromStdString(path));
  const QFileInfo folder(info.absolutePath());
  if (!folder.isDir() || !folder.isWritable() || info.isDir() ||
      (info.exists() && !info.isWritable())) {
    throw LabError(what + ": cannot write '" + path + "'");
  }
}

void Write(const std::string& path, const std::string& text) {
  if (path.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  const bool written =
      WriteWhole(QString::fromStdString(path), [&](const QString& temporary) {
        std::ofstream out(temporary.toStdString(), std::ios::binary);
        out << text;
        out.close();
        return static_cast<bool>(out);
      });
  if (!written) {
    throw LabError("cannot write '" + path + "'");
  }
}

// FILE for one generation; FILE with "-G" before its ending for several.
std::string PicturePath(const std::string& path, int generation, bool several) {
  if (!several) {
    return path;
  }
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  const bool hasEnding =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasEnding ? path.substr(0, dot) : path;
  const std::string ending = hasEnding ? path.substr(dot) : "";
  return stem + "-" + std::to_string(generation) + ending;
}

// Charts need an application object; none is shown.
std::unique_ptr<QApplication> ChartApplication(int& argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  return std::make_unique<QApplication>(argc, argv);
}

RunPlan MakeRunPlan(const RunOptions& options) {
  RunPlan plan;
  static const std::map<std::string, SetupKind> setups = {
      {"empty", SetupKind::Empty},
      {"group-a", SetupKind::GroupA},
      {"group-b", SetupKind::GroupB},
      {"random", SetupKind::Random}};
  plan.Setup = setups.at(options.Setup);
  const bool pressed = !options.Pressed.empty();
  if (plan.Setup == SetupKind::Random) {
    if (options.Seed.has_value() == pressed) {
      throw LabError(
          "--setup random takes exactly one of --seed and --pressed");
    }
    if (pressed) {
      const std::optional<std::uint32_t> second =
          PressedSecond(options.Pressed);
      if (!second) {
        throw LabError(
            "--pressed: expected a local time as \"YYYY-MM-DD HH:MM:SS\", got "
            "'" +
            options.Pressed + "'");
      }
      plan.Seed = *second;
    } else {
      plan.Seed = *options.Seed;
    }
  } else if (options.Seed || pressed) {
    throw LabError("--seed and --pressed go with --setup random only");
  }
  plan.Slider = options.Slider;
  for (const std::string& click : options.Clicks) {
    plan.Clicks.push_back(ParseClick(click));
  }
  plan.Generations = options.Generations;
  for (const int generation : options.PngAt) {
    if (generation < 0 || generation > plan.Generations) {
      throw LabError("--png-at: generation " + std::to_string(generation) +
                     " is outside 0.." + std::to_string(plan.Generations));
    }
  }
  if (options.Png.empty() != options.PngAt.empty()) {
    throw LabError("--png and --png-at go together");
  }
  return plan;
}

int Run(const RunOptions& options, int& argc, char** argv) {
  const RunPlan plan = MakeRunPlan(options);
  RequireWritable(options.Csv, "--csv");
  RequireWritable(options.Plot, "--plot");
  const bool several = options.PngAt.size() > 1;
  for (const int generation : options.PngAt) {
    RequireWritable(PicturePath(options.Png, generation, several), "--png");
  }

  std::string csv = "generation,group_a,group_b,cells_changed,draws\n";
  std::vector<GenerationRow> rows;
  std::vector<std::pair<int, QImage>> pictures;
  ReplayRun(plan, [&](const Land& land, const GenerationRow& row) {
    rows.push_back(row);
    if (row.Generation > 0) {
      csv += std::to_string(row.Generation) + "," + std::to_string(row.GroupA) +
             "," + std::to_string(row.GroupB) + "," +
             std::to_string(row.CellsChanged) + "," +
             std::to_string(row.Draws) + "\n";
    }
    for (const int generation : options.PngAt) {
      if (generation == row.Generation) {
        pictures.emplace_back(generation, LandPicture(land));
      }
    }
  });

  Write(options.Csv, csv);
  for (const auto& [generation, picture] : pictures) {
    const std::string path = PicturePath(options.Png, generation, several);
    if (!SavePng(picture, QString::fromStdString(path))) {
      throw LabError("cannot write '" + path + "'");
    }
  }
  if (!options.Plot.empty()) {
    const auto application = ChartApplication(argc, argv);
    if (!SavePopulationPlot(rows, QString::fromStdString(options.Plot))) {
      throw LabError("cannot write '" + options.Plot + "'");
    }
  }
  return 0;
}

int Sweep(const SweepOptions& options, int& argc, char** argv) {
  SweepPlan plan;
  for (const long slider : ParseRange(options.Sliders, "--slider", 10)) {
    plan.Sliders.push_back(static_cast<int>(slider));
  }
  const auto [firstSeed, lastSeed] =
      ParseSpan(options.Seeds, "--seeds", 4294967295L);
  constexpr long MostRuns = 1'000'000;
  const long seeds = lastSeed - firstSeed + 1;
  if (seeds > MostRuns / static_cast<long>(plan.Sliders.size())) {
    throw LabError("--seeds: more than " + std::to_string(MostRuns) +
                   " runs in all; sweep a smaller range");
  }
  plan.FirstSeed = static_cast<std::uint32_t>(firstSeed);
  plan.LastSeed = static_cast<std::uint32_t>(lastSeed);
  plan.Generations = options.Generations;
  plan.Jobs = options.Jobs;
  RequireWritable(options.Csv, "--csv");
  RequireWritable(options.Plot, "--plot");

  std::atomic<int> done{0};
  const int total =
      static_cast<int>(plan.Sliders.size()) * static_cast<int>(seeds);
  auto sweep =
      std::async(std::launch::async, [&] { return RunSweep(plan, &done); });
  const bool progress = isatty(STDERR_FILENO) != 0;
  while (sweep.wait_for(std::chrono::milliseconds(200)) !=
         std::future_status::ready) {
    if (progress) {
      std::fprintf(stderr, "\rsweep: %d of %d runs", done.load(), total);
    }
  }
  if (progress) {
    std::fprintf(stderr, "\rsweep: %d of %d runs\n", total, total);
  }
  const std::vector<SweepRow> rows = sweep.get();

  std::string csv = "slider,seed,final_a,final_b,ended_at\n";
  for (const SweepRow& row : rows) {
    csv += std::to_string(row.Slider) + "," + std::to_string(row.Seed) + "," +
           std::to_string(row.FinalA) + "," + std::to_string(row.FinalB) + "," +
           (row.EndedAt ? std::to_string(*row.EndedAt) : "") + "\n";
  }
  Write(options.Csv, csv);
  if (!options.Plot.empty()) {
    const auto application = ChartApplication(argc, argv);
    if (!SaveSweepPlot(rows, QString::fromStdString(options.Plot))) {
      throw LabError("cannot write '" + options.Plot + "'");
    }
  }
  return 0;
}

}  // namespace

int RunLab(int argc, char** argv) {
  CLI::App app{"Replays, measures, sweeps and pictures runs of Tolvane."};
  app.name("tolvane-lab");
  app.require_subcommand(1);
  app.footer(
      "Every draw of a run follows from its seed and the scan order, so a run\n"
      "is replayed exactly. See 'tolvane-lab run --help', 'tolvane-lab sweep "
      "--help'.");

  RunOptions run;
  CLI::App* runCommand =
      app.add_subcommand("run",
                         "One run, as the window makes it: a set-up, clicks, "
                         "the slider, then Run.");
  runCommand->add_option("--setup", run.Setup, "The set-up button")
      ->check(CLI::IsMember({"empty", "group-a", "group-b", "random"}))
      ->capture_default_str();
  runCommand->add_option(
      "--seed", run.Seed,
      "For random: the seed (the calendar second of the press)");
  runCommand->add_option(
      "--pressed", run.Pressed,
      "For random: the local time \"YYYY-MM-DD HH:MM:SS\" at which "
      "\"Random People\" was pressed");
  runCommand
      ->add_option("--slider", run.Slider, "The randomness slider's position")
      ->check(CLI::Range(0, 10))
      ->capture_default_str();
  runCommand
      ->add_option(
          "--click", run.Clicks,
          "A click on cell X,Y after the set-up; repeat for more, in order")
      ->type_name("X,Y");
  runCommand->add_option("--generations", run.Generations, "Generations to run")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()))
      ->capture_default_str();
  runCommand->add_option("--csv", run.Csv,
                         "Write the CSV here instead of standard output");
  runCommand->add_option(
      "--png", run.Png,
      "Picture the whole land at the --png-at generations (FILE-G.png for "
      "several)");
  runCommand
      ->add_option("--png-at", run.PngAt, "Generations to picture, G[,G...]")
      ->delimiter(',');
  runCommand->add_option(
      "--plot", run.Plot,
      "Chart the populations over the generations (PNG, or SVG by ending)");
  runCommand->footer(
      "CSV columns: generation, group_a, group_b, cells_changed, draws; one "
      "row per\n"
      "generation. Without --setup random the random source starts as the "
      "program\n"
      "does at start-up (seeded with 1), so a run made right after the window "
      "opened\n"
      "is replayed exactly.");

  SweepOptions sweep;
  CLI::App* sweepCommand = app.add_subcommand(
      "sweep", "Many random runs: every slider position with every seed.");
  sweepCommand
      ->add_option("--slider", sweep.Sliders, "Slider positions, A..B or A,B,C")
      ->capture_default_str();
  sweepCommand
      ->add_option("--seeds", sweep.Seeds, "Seeds A..B (calendar seconds)")
      ->required();
  sweepCommand
      ->add_option("--generations", sweep.Generations, "Generations per run")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()))
      ->capture_default_str();
  sweepCommand->add_option("--jobs", sweep.Jobs, "Worker threads")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  sweepCommand->add_option("--csv", sweep.Csv,
                           "Write the CSV here instead of standard output");
  sweepCommand->add_option(
      "--plot", sweep.Plot,
      "Chart the final populations by slider (PNG, or SVG by ending)");
  sweepCommand->footer(
      "CSV columns: slider, seed, final_a, final_b, ended_at (the first "
      "generation\n"
      "at which a group had died out or the land stood still; empty if none). "
      "The\n"
      "rows come in a fixed order, sliders then seeds, whatever the number of "
      "jobs.");

  try {
    app.parse(argc, argv);
    if (runCommand->parsed()) {
      return Run(run, argc, argv);
    }
    return Sweep(sweep, argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "tolvane-lab: error: %s\n", error.what());
  } catch (const LabError& error) {
    std::fprintf(stderr, "tolvane-lab: error: %s\n", error.what());
  }
  return 2;
}
