#include "OptionText.h"

#include <memory>
#include <utility>

#include "LandFile.h"
#include "Numbers.h"
#include "Pressed.h"
#include "RunBounds.h"
#include "SentenceList.h"

namespace {

ClickSpec ParseClick(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    throw InputError("--click: expected X,Y, got '" + Echoed(text) + "'");
  }
  return {ParseWhole(text.substr(0, comma), "--click", 0, LastCell),
          ParseWhole(text.substr(comma + 1), "--click", 0, LastCell)};
}

Shard ParseShard(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) {
    throw InputError("--shard: expected K/N, got '" + Echoed(text) + "'");
  }
  Shard shard;
  shard.Count = ParseWhole(text.substr(slash + 1), "--shard", 1, MostShards);
  shard.Index =
      ParseWhole(text.substr(0, slash), "--shard", 0, shard.Count - 1);
  return shard;
}

StartSpec ReadStart(const StartText& text) {
  StartSpec start;
  if (!text.Setup.empty()) {
    start.Setup = SetupNamed(text.Setup);
    if (!start.Setup) {
      throw InputError("--setup: '" + Echoed(text.Setup) + "' is no set-up");
    }
  }
  if (!text.Land.empty()) {
    start.Land = SavedLand{.File = text.Land};
    // The engine refuses a saved land with a set-up whatever it holds: the
    // file is not read for that.
    if (!start.Setup) {
      std::string bytes;
      start.Land->State = LoadLandFile(text.Land, "--land", &bytes);
      start.Land->Bytes = std::make_shared<const std::string>(std::move(bytes));
    }
  }
  for (const std::string& click : text.Clicks) {
    start.Clicks.push_back(ParseClick(click));
  }
  return start;
}

std::int64_t FirstGeneration(const StartSpec& start) {
  return start.Land ? start.Land->State.Generation : 0;
}

// --a or --b: one percentage for a run, an axis for a sweep.
std::optional<std::vector<std::int64_t>> ReadPercents(const std::string& text,
                                                      const char* option,
                                                      bool list) {
  if (text.empty()) {
    return std::nullopt;
  }
  if (list) {
    return ParseValues(text, option, 0, MostPercent);
  }
  return std::vector<std::int64_t>{ParseWhole(text, option, 0, MostPercent)};
}

std::optional<std::int64_t> ReadWhole(const std::string& text,
                                      const char* option, std::int64_t least,
                                      std::int64_t most) {
  if (text.empty()) {
    return std::nullopt;
  }
  return ParseWhole(text, option, least, most);
}

}  // namespace

MeasureSet ParseMeasures(const std::string& text) {
  MeasureSet measures;
  if (text.empty()) {
    return measures;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string name = text.substr(
        start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::optional<Measure> measure = MeasureNamed(name);
    if (!measure) {
      throw InputError("--measures: '" + Echoed(name) + "' is not one of " +
                       SentenceList(MeasureNameList(), "or"));
    }
    measures.Add(*measure);
    if (comma == std::string::npos) {
      return measures;
    }
    start = comma + 1;
  }
}

std::int64_t ParseGenerations(const std::string& text, std::int64_t first) {
  return ParseWhole(text, "--generations", 0, MostGenerationsAfter(first));
}

std::int64_t ParseEvery(const std::string& text) {
  return ParseWhole(text, "--every", LeastEvery, MostGenerations);
}

RunSpec ReadRun(const RunText& text) {
  RunSpec spec;
  spec.Start = ReadStart(text.Start);
  const auto a = ReadPercents(text.Start.APercents, "--a", false);
  const auto b = ReadPercents(text.Start.BPercents, "--b", false);
  if (a) {
    spec.APercent = a->front();
  }
  if (b) {
    spec.BPercent = b->front();
  }
  spec.Seed = ReadWhole(text.Seed, "--seed", 0, MostSeed);
  if (!text.Pressed.empty()) {
    spec.Pressed = PressedSeed(text.Pressed);
  }
  spec.Slider = ReadWhole(text.Slider, "--slider", 0, MostSlider);
  spec.Generations =
      ParseGenerations(text.Generations, FirstGeneration(spec.Start));
  return spec;
}

RunPlan ParseRun(const RunText& text) { return RunPlanOf(ReadRun(text)); }

SweepSpec ReadSweep(const SweepText& text) {
  SweepSpec spec;
  spec.Start = ReadStart(text.Start);
  spec.Sliders = ParseValues(text.Sliders, "--slider", 0, MostSlider);
  spec.APercents = ReadPercents(text.Start.APercents, "--a", true);
  spec.BPercents = ReadPercents(text.Start.BPercents, "--b", true);
  if (text.Seeds.find("..") != std::string::npos) {
    const auto [first, last] = ParseSpan(text.Seeds, "--seeds", 0, MostSeed);
    spec.Seeds = SeedSpan{.First = first, .Last = last};
  } else if (!text.Seeds.empty()) {
    spec.Seeds = ParseList(text.Seeds, "--seeds", 0, MostSeed);
  }
  spec.Generations =
      ParseGenerations(text.Generations, FirstGeneration(spec.Start));
  spec.Jobs = ReadWhole(text.Jobs, "--jobs", LeastJobs, MostJobs);
  spec.Steps = text.Stepped;
  if (!text.Every.empty()) {
    spec.Every = ParseEvery(text.Every);
  }
  spec.Measures = ParseMeasures(text.Measures);
  if (!text.Shard.empty()) {
    spec.Part = ParseShard(text.Shard);
  }
  return spec;
}

SweepPlan ParseSweep(const SweepText& text) {
  return SweepPlanOf(ReadSweep(text));
}
