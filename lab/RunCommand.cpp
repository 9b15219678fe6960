#include <algorithm>
#include <optional>
#include <sstream>

#include "CommandOutputs.h"
#include "Commands.h"
#include "CsvColumns.h"
#include "Numbers.h"
#include "Pictures.h"
#include "Pressed.h"
#include "Replay.h"

namespace {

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
  const std::size_t dot = EndingAt(path);
  return path.substr(0, dot) + "-" + std::to_string(generation) +
         path.substr(dot);
}

RunPlan MakeRunPlan(const RunOptions& options) {
  RunPlan plan;
  const auto setup = std::find_if(
      SetupNames.begin(), SetupNames.end(),
      [&](const SetupName& name) { return options.Setup == name.Name; });
  if (setup == SetupNames.end()) {
    throw LabError("--setup: '" + Shown(options.Setup) + "' is no set-up");
  }
  plan.Setup = setup->Kind;
  const bool seeded = !options.Seed.empty();
  const bool pressed = !options.Pressed.empty();
  if (plan.Setup == SetupKind::Random) {
    if (seeded == pressed) {
      throw LabError(
          "--setup random takes exactly one of --seed and --pressed");
    }
    plan.Seed = pressed ? PressedSeed(options.Pressed)
                        : static_cast<std::uint32_t>(
                              ParseWhole(options.Seed, "--seed", 0, MostSeed));
  } else if (seeded || pressed) {
    throw LabError("--seed and --pressed go with --setup random only");
  }
  plan.Slider =
      static_cast<int>(ParseWhole(options.Slider, "--slider", 0, MostSlider));
  for (const std::string& click : options.Clicks) {
    plan.Clicks.push_back(ParseClick(click));
  }
  plan.Generations =
      ParseWhole(options.Generations, "--generations", 0, MostGenerations);
  return plan;
}

}  // namespace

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
      pngAt.push_back(ParseWhole(item, "--png-at", 0, plan.Generations));
    }
    if (pngAt.empty()) {
      throw LabError("--png-at: expected G[,G...]");
    }
    std::sort(pngAt.begin(), pngAt.end());
    pngAt.erase(std::unique(pngAt.begin(), pngAt.end()), pngAt.end());
  }
  const bool several = pngAt.size() > 1;
  std::vector<std::pair<std::string, std::string>> outputs = {
      {"--csv", options.Csv}};
  for (const std::int64_t generation : pngAt) {
    outputs.emplace_back("--png",
                         PicturePath(options.Png, generation, several));
    PictureFormat(outputs.back().second, "--png", false);
  }
  ChartOutput chart(options.Plot, outputs);
  RequireDistinct(outputs);
  // Every output is opened, and so checked, before the run starts.
  Output csv(options.Csv, "--csv");
  std::vector<std::unique_ptr<Output>> pictures;
  for (std::size_t i = 0; i < pngAt.size(); ++i) {
    pictures.push_back(
        std::make_unique<Output>(outputs[i + 1].second, "--png"));
  }
  chart.Open();
  std::optional<PopulationSeries> series;
  if (chart) {
    series.emplace(plan.Generations);
  }

  WriteLine(csv, CsvHeader(RunColumns));
  std::size_t nextPicture = 0;
  ReplayRun(plan, [&](const Land& land, const GenerationRow& row) {
    WriteLine(csv, CsvLine(RunColumns, row));
    if (nextPicture < pngAt.size() && pngAt[nextPicture] == row.Generation) {
      SavePng(LandPicture(land), *pictures[nextPicture]);
      ++nextPicture;
    }
    if (series) {
      series->Add(row.Generation, row.GroupA, row.GroupB);
    }
  });
  csv.Commit();
  if (chart) {
    SavePopulationPlot(*series, chart.File(), chart.Format());
  }
  return 0;
}
