/*
 * Carries out one run: checks the options, replays the run and writes the CSV and whichever
 * pictures, frames, saved lands and plot were asked for. MakeRunPlan turns the options into a
 * plan; Run then lists the outputs, refuses clashes, opens them and attaches the sidecars before
 * the first generation. One callback from ReplayRun feeds them all from the same land and row.
 * AtGenerations hands out outputs for chosen generations and relies on these coming in ascending
 * order, while Frames saves a picture at a fixed interval.
 */
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

#include "CommandOutputs.h"
#include "Commands.h"
#include "CsvColumns.h"
#include "LandFile.h"
#include "Numbers.h"
#include "Pictures.h"
#include "Pressed.h"
#include "Replay.h"
#include "Sidecar.h"
#include "Starts.h"

namespace {

// FILE for one generation; FILE with "-G" before its ending for several.
std::string NumberedPath(const std::string& path, std::int64_t generation,
                         bool several) {
  if (!several) {
    return path;
  }
  // "land.rle" at generation 50 becomes "land-50.rle"; without an ending the number goes last, as
  // in "land-50".
  const std::size_t dot = EndingAt(path);
  return path.substr(0, dot) + "-" + std::to_string(generation) +
         path.substr(dot);
}

RunPlan MakeRunPlan(const RunOptions& options) {
  const bool seeded = !options.Seed.empty();
  const bool pressed = !options.Pressed.empty();
  // Checked before ParseStart, so the clash is reported before anything is made of the land
  // option.
  if (!options.Land.empty() && (seeded || pressed)) {
    throw LabError(
        "--land starts from a saved land: it takes no --seed or "
        "--pressed");
  }
  RunPlan plan =
      ParseStart(options.Land, options.Setup, options.Clicks, "empty");
  if (plan.Setup == SetupKind::Random) {
    // Equal means that both or neither were given.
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
  // A saved land keeps its own birth threshold unless the slider is given.
  plan.Slider = !options.Slider.empty()
                    ? static_cast<int>(
                          ParseWhole(options.Slider, "--slider", 0, MostSlider))
                : plan.Start ? BirthChances - plan.Start->TheLand.BirthThreshold
                             : 0;
  const std::int64_t start = plan.Start ? plan.Start->Generation : 0;
  // The limit is on the last generation, not on the number of steps: a land saved at 500 may run
  // for MostGenerations - 500 more.
  plan.Generations = ParseWhole(options.Generations, "--generations", 0,
                                MostGenerations - start);
  return plan;
}

// "G[,G...]" for `option`, each within the run's generations, sorted and
// each once; empty for no text.
std::vector<std::int64_t> Generations(const std::string& text,
                                      const std::string& option,
                                      std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> generations;
  if (text.empty()) {
    return generations;
  }
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    generations.push_back(ParseWhole(item, option, first, last));
  }
  if (generations.empty()) {
    throw LabError(option + ": expected G[,G...]");
  }
  // AtGenerations walks this list once, in ascending order, and a repeat would name the same path
  // twice. "5,3,5" gives 3 and 5.
  std::sort(generations.begin(), generations.end());
  generations.erase(std::unique(generations.begin(), generations.end()),
                    generations.end());
  return generations;
}

// Whether `name` is a frame's (frame-000000.png on) or frames.json.
bool IsFramesFile(const std::string& name) {
  const std::string prefix = "frame-";
  const std::string suffix = ".png";
  if (name == "frames.json") {
    return true;
  }
  // Strictly longer, so at least one character stands between prefix and suffix. The first
  // non-digit after the prefix must be the suffix's dot: in "frame-000012.png" it is at 12, which
  // is 16 - 4, but in "frame-12a.png" it is at 8, not 9.
  return name.size() > prefix.size() + suffix.size() &&
         name.rfind(prefix, 0) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) ==
             0 &&
         name.find_first_not_of("0123456789", prefix.size()) ==
             name.size() - suffix.size();
}

// Numbered pictures of every `every`th generation from `start` in `folder`
// (made if missing), frame-000000.png on, for a video tool to play; one
// sidecar, frames.json, says how they were made.
class Frames {
 public:
  // An empty folder means that no frames were asked for, and the methods then do nothing.
  Frames(const std::string& folder, std::int64_t start, std::int64_t every,
         bool wholeLand)
      : folder_(folder), start_(start), every_(every), whole_(wholeLand) {}

  // Refuses an output, or its sidecar, that would be one of the frames or
  // frames.json, and a folder that holds frames already: a new set of frames
  // is never mixed with an old one.
  void RequireApart(
      const std::vector<std::pair<std::string, std::string>>& outputs) const {
    if (folder_.empty()) {
      return;
    }
    const std::string folder = OutputIdentity(folder_);
    for (const auto& [option, path] : outputs) {
      // The sidecar can clash as well: --csv out/frames has the sidecar out/frames.json, which
      // --frames out writes too.
      for (const std::string& file : {path, path + ".json"}) {
        const std::size_t slash = file.rfind('/');
        const std::string name =
            slash == std::string::npos ? file : file.substr(slash + 1);
        // A path without a slash lies in the current folder, and one whose only slash comes first
        // lies in the root.
        const std::string in = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                            : file.substr(0, slash);
        if (IsFramesFile(name) && OutputIdentity(in) == folder) {
          throw LabError(option + ": '" + Shown(file) +
                         "' is also one of the --frames outputs");
        }
      }
    }
    const QDir existing(QString::fromLocal8Bit(folder_.c_str()));
    if (existing.exists() &&
        !existing.entryList({"frame-*.png", "frames.json"}, QDir::Files)
             .isEmpty()) {
      throw LabError("--frames: '" + Shown(folder_) +
                     "' holds frames already; name a new or an empty folder");
    }
  }
  void Open() {
    const QString folder = QString::fromLocal8Bit(folder_.c_str());
    // mkpath makes missing parents too and accepts a folder that is already there.
    if (!folder_.empty() &&
        (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())) {
      throw OutputError("--frames: cannot make the folder '" + Shown(folder_) +
                        "'");
    }
  }
  void Add(const Land& land, std::int64_t generation) {
    // Counted from the start, so the starting generation is frame 0 whatever its number. every_
    // must be at least 1.
    if (folder_.empty() || (generation - start_) % every_ != 0) {
      return;
    }
    // Room for the longest name: 7 characters, up to 19 digits, 4 for the ending and the closing
    // zero make 31.
    std::array<char, 32> name{};
    // From start 100 with every 5, generation 110 is frame-000002. Six digits are the least; a
    // larger number takes more.
    std::snprintf(name.data(), name.size(), "/frame-%06lld.png",
                  static_cast<long long>((generation - start_) / every_));
    // Each frame is opened, written and committed here, before the run goes on.
    Output frame(folder_ + name.data(), "--frames");
    SavePng(whole_ ? CellsPicture(land) : ShownPicture(land), frame);
  }
  // runs is a copy, so the two keys added here stay out of the other sidecars.
  void WriteSidecar(QJsonObject runs) const {
    if (!folder_.empty()) {
      runs["every"] = static_cast<double>(every_);
      runs["whole_land"] = whole_;
      WriteSidecarAt(folder_ + "/frames.json", "--frames", runs);
    }
  }

 private:
  std::string folder_;
  std::int64_t start_;
  std::int64_t every_;
  bool whole_;
};

// What the run is, for the sidecars.
QJsonObject RunFacts(const RunOptions& options, const RunPlan& plan) {
  QJsonObject runs;
  runs["start"] = StartFacts(options.Land, plan);
  if (plan.Setup == SetupKind::Random && !plan.Start) {
    // A double holds any 32-bit seed exactly.
    runs["seed"] = static_cast<double>(plan.Seed);
  }
  runs["slider"] = plan.Slider;
  runs["generations"] = static_cast<double>(plan.Generations);
  return runs;
}

// Outputs numbered by generation: the paths, each opened and so checked
// before the run starts, and the next one due.
class AtGenerations {
 public:
  AtGenerations(const std::string& path, const std::string& option,
                std::vector<std::int64_t> generations)
      : option_(option), generations_(std::move(generations)) {
    // Reads generations_, as the parameter has been moved from. Repeats are already gone, so "5,5"
    // counts as one and its path takes no number.
    for (const std::int64_t generation : generations_) {
      paths_.push_back(NumberedPath(path, generation, generations_.size() > 1));
    }
  }
  void AddTo(std::vector<std::pair<std::string, std::string>>& outputs) const {
    for (const std::string& path : paths_) {
      outputs.emplace_back(option_, path);
    }
  }
  void Open() {
    for (const std::string& path : paths_) {
      // Kept in the order of generations_, so that one index serves both. Due needs this to have
      // run.
      outputs_.push_back(std::make_unique<Output>(path, option_));
    }
  }
  // The output due at `generation`, if any; each is handed out once.
  Output* Due(std::int64_t generation) {
    // Only the next generation is looked at, so one that is passed over would hold back all those
    // after it. The Output stays owned by this class.
    if (next_ < generations_.size() && generations_[next_] == generation) {
      return outputs_[next_++].get();
    }
    return nullptr;
  }
  const std::vector<std::string>& Paths() const { return paths_; }
  void SetSidecars(const QJsonObject& runs) {
    for (const std::unique_ptr<Output>& output : outputs_) {
      output->SetSidecar(Sidecar(option_, runs));
    }
  }

 private:
  std::string option_;
  std::vector<std::int64_t> generations_;
  std::vector<std::string> paths_;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::size_t next_ = 0;
};

}  // namespace

int Run(const RunOptions& options) {
  const RunPlan plan = MakeRunPlan(options);
  const std::int64_t start = plan.Start ? plan.Start->Generation : 0;
  const std::int64_t last = start + plan.Generations;
  // The two differ only when one option of the pair is missing.
  if (options.Png.empty() != options.PngAt.empty()) {
    throw LabError("--png and --png-at go together");
  }
  if (options.SaveLand.empty() != options.SaveAt.empty()) {
    throw LabError("--save-land and --save-at go together");
  }
  AtGenerations pictures(options.Png, "--png",
                         Generations(options.PngAt, "--png-at", start, last));
  // Refuses a wrong ending before any file is opened.
  for (const std::string& path : pictures.Paths()) {
    PictureFormat(path, "--png", false);
  }
  if (options.Frames.empty() != options.Every.empty()) {
    throw LabError("--frames and --every go together");
  }
  if (options.LogX && options.Plot.empty()) {
    throw LabError("--log-x goes with --plot");
  }
  if (options.WholeLand && options.Frames.empty()) {
    throw LabError("--whole-land goes with --frames");
  }
  // Without --every the interval is 1, which goes unused because the folder is then empty too.
  Frames frames(options.Frames, start,
                options.Every.empty()
                    ? 1
                    : ParseWhole(options.Every, "--every", 1, MostGenerations),
                options.WholeLand);
  AtGenerations lands(options.SaveLand, "--save-land",
                      Generations(options.SaveAt, "--save-at", start, last));
  // Without --save-land the format is never used, since no land falls due.
  const LandFormat landFormat =
      options.SaveLand.empty() ? LandFormat::Rle
                               : LandFormatOf(options.SaveLand, "--save-land");
  std::vector<std::pair<std::string, std::string>> outputs = {
      {"--csv", options.Csv}};
  pictures.AddTo(outputs);
  lands.AddTo(outputs);
  // Comes before RequireDistinct because it is handed the list that is checked there.
  ChartOutput chart(options.Plot, outputs);
  RequireDistinct(outputs);
  // Must come before frames.Open and the first frame, as it refuses a folder that already holds
  // frames.
  frames.RequireApart(outputs);
  // Every output is opened, and so checked, before the run starts.
  Output csv(options.Csv, "--csv");
  pictures.Open();
  lands.Open();
  frames.Open();
  chart.Open();
  const QJsonObject runs = RunFacts(options, plan);
  csv.SetSidecar(Sidecar("--csv", runs));
  // Pictures and lands are committed during the run, so their sidecars must be set before it.
  pictures.SetSidecars(runs);
  lands.SetSidecars(runs);
  if (chart) {
    chart.File().SetSidecar(Sidecar("--plot", runs));
  }
  std::optional<PopulationSeries> series;
  if (chart) {
    series.emplace(start, last);
  }

  WriteLine(csv, CsvHeader(RunColumns));
  // Called for the starting generation too, so that one can be pictured or saved, and a run of 0
  // generations still gives one CSV row.
  ReplayRun(plan, [&](const Land& land, const RandomSource& random,
                      const GenerationRow& row) {
    WriteLine(csv, CsvLine(RunColumns, row));
    if (Output* picture = pictures.Due(row.Generation)) {
      SavePng(LandPicture(land), *picture);
    }
    frames.Add(land, row.Generation);
    if (Output* saved = lands.Due(row.Generation)) {
      saved->Write(LandFileText(land, random, row.Generation, landFormat));
      saved->Commit();
    }
    if (series) {
      series->Add(row.Generation, row.GroupA, row.GroupB);
    }
  });
  // An exception during the run skips this commit, though pictures, frames and lands that fell due
  // before it are already committed.
  csv.Commit();
  // Written after the run, so frames.json is added only once all the frames are there.
  frames.WriteSidecar(runs);
  if (chart) {
    // Start 100, 50 generations and slider 3 end the caption with ", slider 3, generations
    // 100..150".
    const std::string caption = StartCaption(options.Land, plan, true) +
                                ", slider " + std::to_string(plan.Slider) +
                                ", generations " + std::to_string(start) +
                                ".." + std::to_string(last);
    SavePopulationPlot(*series, caption, options.LogX, chart.File(),
                       chart.Format());
  }
  return 0;
}
