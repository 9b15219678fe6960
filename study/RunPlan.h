#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Land.h"
#include "RandomSource.h"

// One run as the window would make it: a set-up button, hand edits by
// clicks, the randomness slider, then "Run" for a number of generations.
// Every draw follows from the random source's state, so the run is exact:
// without a random set-up the source starts as the program does (seeded
// with 1), and a random set-up seeds it as "Random People" does.

enum class SetupKind { Empty, GroupA, GroupB, Random };

// The set-ups by the names the command line and the records give them.
struct SetupName {
  const char* Name;
  SetupKind Kind;
};
inline constexpr std::array<SetupName, 4> SetupNames = {{
    {"empty", SetupKind::Empty},
    {"group-a", SetupKind::GroupA},
    {"group-b", SetupKind::GroupB},
    {"random", SetupKind::Random},
}};

// The name of `kind` in SetupNames.
const char* NameOf(SetupKind kind);

struct CellClick {
  int X = 0;  // 0..LandSize-1
  int Y = 0;
};

// Where a run is: its land (the current layer, populations, threshold and
// count), its random source and its generation. A run starts in one, and a
// land file saves and restores one exactly.
struct RunState {
  Land TheLand;
  RandomSource Random;
  std::int64_t Generation = 0;
};

struct RunPlan {
  SetupKind Setup = SetupKind::Empty;
  std::uint32_t Seed = 0;  // the calendar second, for SetupKind::Random
  int Slider = 0;          // the randomness slider's position, 0..10
  std::vector<CellClick> Clicks;
  std::int64_t Generations = 0;  // >= 0, after the start
  // A saved land to start from, in place of the set-up, and the file it was
  // read from (for the records; empty for none).
  std::optional<RunState> Start;
  std::string StartFile;
};

// Whether the plan starts from the random set-up, the one start a seed
// changes.
bool Seeded(const RunPlan& plan);

// The generation the plan's run starts at: 0 after a set-up, the saved one
// after a saved land.
std::int64_t FirstGeneration(const RunPlan& plan);

// The run's state as it starts: set up (or loaded), edited by the clicks,
// the slider set.
RunState StartRun(const RunPlan& plan);
