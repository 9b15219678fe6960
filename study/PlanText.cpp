/*
 * Turns option text into plans, throwing an InputError at the first thing found not to fit.
 * ParseRun and ParseSweep both begin with ParseStart, and the partly filled RunPlan it gives
 * steers the rest: ParseMixes looks at its set-up, the seed rules ask SeedsTheSetup about it, and
 * ParseGenerations is handed it too, so the start has to be read first. An empty string stands for
 * an option that was not given, which is how the combinations are told apart.
 */
#include "PlanText.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

#include "LandFile.h"
#include "Listed.h"
#include "Numbers.h"
#include "Pressed.h"
#include "RunBounds.h"

namespace {

// Splits at the first comma and holds both halves to 0..LandSize - 1, so a second comma stays in
// the Y text for ParseWhole to judge.
CellClick ParseClick(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    throw InputError("--click: expected X,Y, got '" + Echoed(text) + "'");
  }
  constexpr std::int64_t Last = LandSize - 1;
  return {
      static_cast<int>(ParseWhole(text.substr(0, comma), "--click", 0, Last)),
      static_cast<int>(ParseWhole(text.substr(comma + 1), "--click", 0, Last))};
}

// The processors this process may run on (taskset, cgroups and batch
// schedulers narrow them), at least one.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts only processors this process may use. Where the call fails, as it can
  // when the machine has more processors than a cpu_set_t holds, the count falls back to the
  // hardware's, which the standard lets be 0 when unknown, hence the floor of 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1, CPU_COUNT(&set));
  }
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

Shard ParseShard(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) {
    throw InputError("--shard: expected K/N, got '" + Echoed(text) + "'");
  }
  Shard shard;
  // N is read before K because it bounds it: with N = 4, K may be 0 to 3, and "4/4" is refused.
  shard.Count = ParseWhole(text.substr(slash + 1), "--shard", 1, MostShards);
  shard.Index =
      ParseWhole(text.substr(0, slash), "--shard", 0, shard.Count - 1);
  return shard;
}

}  // namespace

RunPlan ParseStart(const StartText& start) {
  RunPlan plan;
  const bool saved = !start.Land.empty() || start.Given;
  if (saved && !start.Setup.empty()) {
    throw InputError("--land starts from a saved land: it takes no --setup");
  }
  // A land handed over whole wins over a path: then no file is read, and StartFile and StartBytes
  // are left unset.
  if (start.Given) {
    plan.Start = start.Given;
  } else if (!start.Land.empty()) {
    std::string bytes;
    plan.Start = LoadLandFile(start.Land, "--land", &bytes);
    plan.StartFile = start.Land;
    plan.StartBytes = std::make_shared<const std::string>(std::move(bytes));
  }
  // The name is looked up even for a saved land, where Setup is empty and DefaultSetup stands in,
  // so DefaultSetup must be one of SetupNames in every case. The kind found is then dropped for
  // Empty.
  const std::string name =
      start.Setup.empty() ? start.DefaultSetup : start.Setup;
  const auto found =
      std::find_if(SetupNames.begin(), SetupNames.end(),
                   [&](const SetupName& known) { return name == known.Name; });
  if (found == SetupNames.end()) {
    throw InputError("--setup: '" + Echoed(name) + "' is no set-up");
  }
  plan.Setup = plan.Start ? SetupKind::Empty : found->Kind;
  for (const std::string& click : start.Clicks) {
    plan.Clicks.push_back(ParseClick(click));
  }
  return plan;
}

Mixes ParseMixes(const StartText& start, const RunPlan& plan) {
  const bool given = !start.APercents.empty() || !start.BPercents.empty();
  // The empty Mixes returned here is what tells ParseRun, through mixes.A.empty(), that there is
  // no mix.
  if (plan.Setup != SetupKind::Mix || plan.Start) {
    if (given) {
      throw InputError("--a and --b give the mix of --setup mix");
    }
    return {};
  }
  if (start.APercents.empty() || start.BPercents.empty()) {
    throw InputError(
        "--setup mix needs --a and --b: each cell's chance in percent of "
        "group A and of group B");
  }
  constexpr int Whole = 100;
  Mixes mixes;
  // Both branches give lists, so the check below serves a run and a sweep alike; a run's lists
  // hold one value each.
  if (start.MixLists) {
    mixes = {ParseAxis(start.APercents, "--a", 0, Whole),
             ParseAxis(start.BPercents, "--b", 0, Whole)};
  } else {
    mixes = {{static_cast<int>(ParseWhole(start.APercents, "--a", 0, Whole))},
             {static_cast<int>(ParseWhole(start.BPercents, "--b", 0, Whole))}};
  }
  // The two axes are crossed, so one bad pair refuses the whole design: A of 10 and 60 with B of
  // 30 and 50 fails at 60 + 50 = 110, though the other three pairs fit. A sum of exactly 100
  // passes.
  for (const int a : mixes.A) {
    for (const int b : mixes.B) {
      if (a + b > Whole) {
        throw InputError("--a " + std::to_string(a) + " and --b " +
                         std::to_string(b) + " make " + std::to_string(a + b) +
                         " %: a cell's chances add up to at most 100");
      }
    }
  }
  return mixes;
}

std::vector<std::string> MeasureNameList() {
  std::vector<std::string> names;
  for (const MeasureName& name : MeasureNames) {
    names.emplace_back(name.Name);
  }
  return names;
}

// Walks the text from comma to comma. The piece after the last comma is looked up too, so a
// trailing comma asks for a measure with an empty name.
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
    bool known = false;
    for (const MeasureName& measure : MeasureNames) {
      if (name == measure.Name) {
        measures.Add(measure.Kind);
        known = true;
      }
    }
    if (!known) {
      throw InputError("--measures: '" + Echoed(name) + "' is not one of " +
                       Listed(MeasureNameList(), "or"));
    }
    if (comma == std::string::npos) {
      return measures;
    }
    start = comma + 1;
  }
}

RunPlan ParseRun(const RunText& text) {
  const bool seeded = !text.Seed.empty();
  const bool pressed = !text.Pressed.empty();
  RunPlan plan = ParseStart(text.Start);
  const Mixes mixes = ParseMixes(text.Start, plan);
  if (!mixes.A.empty()) {
    // Checked here, ahead of the general seed rules, so that a mix gets its own message; past this
    // point it has a seed and no pressed time.
    if (pressed || !seeded) {
      throw InputError("--setup mix takes --seed: the seed of its draws");
    }
    plan.APercent = mixes.A.front();
    plan.BPercent = mixes.B.front();
  }
  if (SeedsTheSetup(plan)) {
    // Equal means both were given or neither was, and either way the start has no single seed.
    if (seeded == pressed) {
      throw InputError(
          "--setup random takes exactly one of --seed and --pressed");
    }
    plan.Seed = pressed ? PressedSeed(text.Pressed)
                        : static_cast<std::uint32_t>(
                              ParseWhole(text.Seed, "--seed", 0, MostSeed));
  } else if (pressed) {
    throw InputError(
        "--pressed is the time \"Random People\" was pressed: it goes with "
        "--setup random only (--seed N seeds any other start)");
  } else if (seeded) {
    // A replicate: the random source seeded anew right after the start.
    plan.Seed = static_cast<std::uint32_t>(
        ParseWhole(text.Seed, "--seed", 0, MostSeed));
    plan.Reseed = true;
  }
  // A saved land keeps its own birth threshold unless the slider is given.
  plan.Slider = !text.Slider.empty()
                    ? static_cast<int>(
                          ParseWhole(text.Slider, "--slider", 0, BirthChances))
                : plan.Start ? BirthChances - plan.Start->TheLand.BirthThreshold
                             : 0;
  // Needs the plan with its start already in place, since the limit depends on the generation the
  // run starts from.
  plan.Generations = ParseGenerations(text.Generations, plan);
  return plan;
}

SweepPlan ParseSweep(const SweepText& text) {
  SweepPlan plan;
  plan.Start = ParseStart(text.Start);
  plan.Sliders = ParseAxis(text.Sliders, "--slider", 0, BirthChances);
  const Mixes mixes = ParseMixes(text.Start, plan.Start);
  plan.APercents = mixes.A;
  plan.BPercents = mixes.B;
  // Must come before Reseed is set: a set-up that takes its seed cannot do without one, while for
  // other starts empty Seeds just means no replicates.
  if (SeedsTheSetup(plan.Start) && text.Seeds.empty()) {
    throw InputError(std::string("--seeds is required with --setup ") +
                     NameOf(plan.Start.Setup));
  }
  // With any other start the seeds make replicates of it.
  plan.Start.Reseed = !SeedsTheSetup(plan.Start) && !text.Seeds.empty();
  if (Seeded(plan)) {
    // A span is kept as its two ends and not expanded: "0..999" stores 0 and 999, and adds nothing
    // to SeedList. A list is stored value by value, in the order ParseList gives.
    if (text.Seeds.find("..") != std::string::npos) {
      const auto [firstSeed, lastSeed] =
          ParseSpan(text.Seeds, "--seeds", 0, MostSeed);
      plan.FirstSeed = static_cast<std::uint32_t>(firstSeed);
      plan.LastSeed = static_cast<std::uint32_t>(lastSeed);
    } else {
      for (const std::int64_t seed :
           ParseList(text.Seeds, "--seeds", 0, MostSeed)) {
        plan.SeedList.push_back(static_cast<std::uint32_t>(seed));
      }
    }
  }
  plan.Generations = ParseGenerations(text.Generations, plan.Start);
  plan.Jobs =
      text.Jobs.empty()
          ? UsableProcessors()
          : static_cast<int>(ParseWhole(text.Jobs, "--jobs", 1, MostJobs));
  // The two sides are equal in just the two bad cases: steps wanted without an interval, or an
  // interval without steps. Stepped then tells which message fits.
  if (text.Every.empty() == text.Stepped) {
    throw InputError(text.Stepped ? "--steps and --stats need --every"
                                  : "--every goes with --steps or --stats");
  }
  // Read whether or not Every was given, so an unknown name is refused in either case.
  plan.Measures = ParseMeasures(text.Measures);
  if (!text.Every.empty()) {
    plan.Every = ParseEvery(text.Every);
  }
  if (!text.Shard.empty()) {
    plan.Part = ParseShard(text.Shard);
  }
  return plan;
}
