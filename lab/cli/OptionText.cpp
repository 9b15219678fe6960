/*
 * Turns the option texts of run and sweep into the specs the engine plans from, refusing a
 * malformed or out-of-range value with an InputError. ReadRun and ReadSweep share the same
 * helpers, told by a flag whether an option holds one value or an axis of several. Where a field
 * is optional, empty text leaves it unset, which is not the same as 0. Order matters: the start is
 * read first, since a saved land sets the bounds of the clicks and the limit on generations, and
 * sizes are read before clicks for the same reason.
 */
#include "OptionText.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "LandFile.h"
#include "Numbers.h"
#include "Pressed.h"
#include "RunBounds.h"
#include "SentenceList.h"
#include "StepDesignText.h"

namespace {

// A click inside a land of `shape`.
ClickSpec ParseClick(const std::string& text, LandShape shape) {
  // Split at the first comma only: "3,4,5" leaves "4,5" for Y, which ParseWhole refuses as not all
  // digits. Coordinates count from 0, so a land 64 wide takes X from 0 to 63.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    throw InputError("--click: expected X,Y, got '" + Echoed(text) + "'");
  }
  return {ParseWhole(text.substr(0, comma), "--click", 0, shape.Width - 1),
          ParseWhole(text.substr(comma + 1), "--click", 0, shape.Height - 1)};
}

// --size W or WxH, W x W for W alone.
SizeSpec ParseSize(const std::string& text) {
  const std::size_t by = text.find('x');
  // Without an "x" this is the whole text, as substr(0, npos) takes everything.
  const std::string width = text.substr(0, by);
  // Catches "x40" and "40x", so that the message shows the expected form. "40x30x2" gets past this
  // test and fails when "30x2" is read as a number.
  if (width.empty() || (by != std::string::npos && by + 1 == text.size())) {
    throw InputError("--size: expected W or WxH, got '" + Echoed(text) + "'");
  }
  const std::int64_t w = ParseWhole(width, "--size", LeastSide, MostSide);
  return {.Width = w,
          .Height = by == std::string::npos
                        ? w
                        : ParseWhole(text.substr(by + 1), "--size", LeastSide,
                                     MostSide)};
}

// --size: one size for a run, a list "W,WxH,..." for a sweep.
std::optional<std::vector<SizeSpec>> ReadSizes(const std::string& text,
                                               bool list) {
  if (text.empty()) {
    return std::nullopt;
  }
  std::vector<SizeSpec> sizes;
  std::size_t start = 0;
  while (true) {
    // For a run no comma is looked for, so "40,60" reaches ParseSize whole and is refused there.
    const std::size_t comma = list ? text.find(',', start) : std::string::npos;
    // For "40,60x30" the first turn takes "40" and moves start to 3; the second finds no comma,
    // takes "60x30" and returns. A trailing comma leaves empty text, which ParseSize refuses, so a
    // returned list holds at least one size.
    sizes.push_back(ParseSize(text.substr(start, comma == std::string::npos
                                                     ? std::string::npos
                                                     : comma - start)));
    if (comma == std::string::npos) {
      return sizes;
    }
    start = comma + 1;
  }
}

Shard ParseShard(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) {
    throw InputError("--shard: expected K/N, got '" + Echoed(text) + "'");
  }
  Shard shard;
  // The count is read before the index because it bounds it: of 8 shards the last is 7/8, and 8/8
  // is refused.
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
      // With a set-up given as well, State and Bytes keep their defaults, so code that uses the
      // saved land's state has to check that there is no set-up.
      std::string bytes;
      start.Land->State = LoadLandFile(text.Land, "--land", &bytes);
      // Copies of the spec share these bytes, however large the file.
      start.Land->Bytes = std::make_shared<const std::string>(std::move(bytes));
    }
  }
  return start;
}

// The clicks, each inside every land of the run or sweep: of `sizes`, or
// else the saved land's or the window's. A size out of bounds is refused
// before.
void ReadClicks(const StartText& text,
                const std::optional<std::vector<SizeSpec>>& sizes,
                StartSpec& start) {
  // A land given with a set-up was not read and has no shape to go by, so the default shape stands
  // in that case too.
  LandShape inside = start.Land && !start.Setup
                         ? start.Land->State.TheLand.Shape()
                         : LandShape{};
  if (sizes) {
    // Starts at the largest side and shrinks to the least width and the least height, each on its
    // own: 40x30 and 20x60 give 20x30, so a click may reach 19,29 and lies inside both.
    inside = {.Width = MostLandSide, .Height = MostLandSide};
    for (const SizeSpec& size : *sizes) {
      inside.Width = std::min(inside.Width, static_cast<int>(size.Width));
      inside.Height = std::min(inside.Height, static_cast<int>(size.Height));
    }
  }
  for (const std::string& click : text.Clicks) {
    start.Clicks.push_back(ParseClick(click, inside));
  }
}

std::int64_t FirstGeneration(const StartSpec& start) {
  return start.Land ? start.Land->State.Generation : 0;
}

// --a, --b or a threshold: one value in 0..most for a run, an axis for a
// sweep.
std::optional<std::vector<std::int64_t>> ReadValues(const std::string& text,
                                                    const char* option,
                                                    std::int64_t most,
                                                    bool list) {
  if (text.empty()) {
    return std::nullopt;
  }
  if (list) {
    return ParseValues(text, option, 0, most);
  }
  // A list of one, so that runs and sweeps share this function; First takes the value out again.
  return std::vector<std::int64_t>{ParseWhole(text, option, 0, most)};
}

std::optional<std::int64_t> First(
    const std::optional<std::vector<std::int64_t>>& values) {
  if (!values) {
    return std::nullopt;
  }
  // front() needs at least one value, which ReadValues gives for a run.
  return values->front();
}

std::optional<std::int64_t> ReadWhole(const std::string& text,
                                      const char* option, std::int64_t least,
                                      std::int64_t most) {
  // Unset and 0 are kept apart: "0" gives a value of 0, empty text gives none.
  if (text.empty()) {
    return std::nullopt;
  }
  return ParseWhole(text, option, least, most);
}

}  // namespace

std::vector<SizeSpec> ParseSizeList(const std::string& text) {
  // Here, unlike in a spec, no text gives an empty list.
  return ReadSizes(text, true).value_or(std::vector<SizeSpec>{});
}

MeasureSet ParseMeasures(const std::string& text) {
  MeasureSet measures;
  // The loop below looks up at least one name, so empty text has to return before it.
  if (text.empty()) {
    return measures;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // For a text "p,q" the first turn takes "p" and the second, finding no comma, takes the rest
    // and returns.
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
  // The limit depends on the generation the run starts from, so a run that goes on from a saved
  // land has its own upper bound.
  return ParseWhole(text, "--generations", 0, MostGenerationsAfter(first));
}

std::int64_t ParseEvery(const std::string& text) {
  return ParseWhole(text, "--every", LeastEvery, MostGenerations);
}

RunSpec ReadRun(const RunText& text) {
  RunSpec wanted;
  wanted.Start = ReadStart(text.Start);
  wanted.APercent =
      First(ReadValues(text.Start.APercents, "--a", MostPercent, false));
  wanted.BPercent =
      First(ReadValues(text.Start.BPercents, "--b", MostPercent, false));
  // Kept as a list until the clicks are read, because ReadClicks takes the sizes of runs and
  // sweeps alike.
  const auto size = ReadSizes(text.Start.Size, false);
  if (size) {
    wanted.Size = size->front();
  }
  ReadClicks(text.Start, size, wanted.Start);
  wanted.ASurvivesWith = First(ReadValues(
      text.Start.ASurvivesWith, "--a-survives-with", MostThreshold, false));
  wanted.BDiesWith = First(
      ReadValues(text.Start.BDiesWith, "--b-dies-with", MostThreshold, false));
  wanted.Seed = ReadWhole(text.Seed, "--seed", 0, MostSeed);
  // A seed and a pressed text may both end up in the spec; nothing here chooses between them.
  if (!text.Pressed.empty()) {
    wanted.Pressed = PressedSeed(text.Pressed);
  }
  wanted.Slider = ReadWhole(text.Slider, "--slider", 0, MostSlider);
  // Needs the start read above for the saved land's generation.
  wanted.Generations =
      ParseGenerations(text.Generations, FirstGeneration(wanted.Start));
  return wanted;
}

RunPlan ParseRun(const RunText& text) { return RunPlanOf(ReadRun(text)); }

SweepSpec ReadSweep(const SweepText& text) {
  SweepSpec wanted;
  wanted.Start = ReadStart(text.Start);
  // Goes straight to ParseValues, without the empty-text test that the optional axes get.
  wanted.Sliders = ParseValues(text.Sliders, "--slider", 0, MostSlider);
  wanted.APercents = ReadValues(text.Start.APercents, "--a", MostPercent, true);
  wanted.BPercents = ReadValues(text.Start.BPercents, "--b", MostPercent, true);
  wanted.Sizes = ReadSizes(text.Start.Size, true);
  ReadClicks(text.Start, wanted.Sizes, wanted.Start);
  wanted.ASurvivesWith = ReadValues(text.Start.ASurvivesWith,
                                    "--a-survives-with", MostThreshold, true);
  wanted.BDiesWith =
      ReadValues(text.Start.BDiesWith, "--b-dies-with", MostThreshold, true);
  // "1..100" is kept as its two ends, while "3,7,9" becomes a list of three. With no text, Seeds
  // keeps its default.
  if (text.Seeds.find("..") != std::string::npos) {
    const auto [first, last] = ParseSpan(text.Seeds, "--seeds", 0, MostSeed);
    wanted.Seeds = SeedSpan{.First = first, .Last = last};
  } else if (!text.Seeds.empty()) {
    wanted.Seeds = ParseList(text.Seeds, "--seeds", 0, MostSeed);
  }
  wanted.Generations =
      ParseGenerations(text.Generations, FirstGeneration(wanted.Start));
  wanted.Jobs = ReadWhole(text.Jobs, "--jobs", LeastJobs, MostJobs);
  wanted.Steps = text.Stepped;
  // ReadEvery, ReadAt and ReadMix are handed the whole spec, with the generations and steps
  // already in it; moving these calls up would change what they are given.
  ReadEvery(text.Every, wanted);
  ReadAt(text.At, wanted);
  ReadMix(text.Mix, wanted);
  wanted.Measures = ParseMeasures(text.Measures);
  // Without --shard, Part keeps its default.
  if (!text.Shard.empty()) {
    wanted.Part = ParseShard(text.Shard);
  }
  return wanted;
}

SweepPlan ParseSweep(const SweepText& text) {
  return SweepPlanOf(ReadSweep(text));
}
