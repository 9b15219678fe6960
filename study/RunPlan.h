#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Land.h"
#include "RandomSource.h"

// One run as the window would make it: a set-up button, hand edits by
// clicks, the randomness slider, then "Run" for a number of generations.
// Every draw follows from the random source's state, so the run is exact:
// without a random set-up the source starts as the program does (seeded
// with 1) or as the saved land has it, and a random set-up seeds it as
// "Random People" does. A replicate of any other start seeds the source
// anew right after the start, before the first generation. The lab's own
// mix set-up is seeded as the random one is, and draws each cell's group by
// the percentages asked for.

enum class SetupKind { Empty, GroupA, GroupB, Random, Mix };

// The set-ups by the names the command line and the records give them.
struct SetupName {
  const char* Name;
  SetupKind Kind;
};
inline constexpr std::array<SetupName, 5> SetupNames = {{
    {"empty", SetupKind::Empty},
    {"group-a", SetupKind::GroupA},
    {"group-b", SetupKind::GroupB},
    {"random", SetupKind::Random},
    {"mix", SetupKind::Mix},
}};

// The name of `kind` in SetupNames.
const char* NameOf(SetupKind kind);
// The set-up named `name` in SetupNames; none where no set-up has that
// name, which each front end refuses in its own words.
std::optional<SetupKind> SetupNamed(std::string_view name);
// SetupNames' names in their order, for help and refusals.
std::vector<std::string> SetupNameList();

struct CellClick {
  int X = 0;  // 0..Width-1 of the run's land
  int Y = 0;  // 0..Height-1
};

// Where a run is: its land (the current layer, populations, threshold and
// count), its random source and its generation. A run starts in one, and a
// land file saves and restores one exactly.
struct RunState {
  Land TheLand;
  RandomSource Random;
  std::int64_t Generation = 0;
};

// What a run starts from, as every run of a sweep shares it: a set-up, or
// a saved land in its place, then the clicks.
struct RunStart {
  SetupKind Setup = SetupKind::Empty;
  std::vector<CellClick> Clicks;
  // A saved land to start from, in place of the set-up, and the file it was
  // read from and its bytes as read (for the records; empty for none),
  // shared by the plan's copies.
  std::optional<RunState> Start;
  std::string StartFile;
  std::shared_ptr<const std::string> StartBytes;
  bool Reseed = false;  // a replicate of a start other than the random set-up
};

// One run: its start, and what the start leaves to each run.
struct RunPlan : RunStart {
  // The calendar second, for SetupKind::Random; the seed of the mix, for
  // SetupKind::Mix; with Reseed, the seed of the random source right after
  // any other start.
  std::uint32_t Seed = 0;
  // For SetupKind::Mix: each cell's chance in percent of group A and of
  // group B (APercent + BPercent <= 100).
  int APercent = 0;
  int BPercent = 0;
  int Slider = 0;  // the randomness slider's position, 0..10
  // The land's size and rule: after a set-up, the land is made so; a saved
  // land has its own size, which this is, and takes this rule.
  LandShape Shape;
  RuleFamily Rule;
  std::int64_t Generations = 0;  // >= 0, after the start
};

// Whether the runs from `start` take their seed: from the random set-up,
// or as replicates of another start.
bool Seeded(const RunStart& start);

// Whether the seed is the set-up's (the random set-up's press's second, or
// the mix's), not one given to the random source after the start.
bool SeedsTheSetup(const RunStart& start);

// The generation the runs from `start` start at: 0 after a set-up, the saved
// one after a saved land.
std::int64_t FirstGeneration(const RunStart& start);

// The run's state as it starts: made of its size and set up (or loaded),
// its rule set, reseeded for a replicate, edited by the clicks, the slider
// set.
RunState StartRun(const RunPlan& plan);
