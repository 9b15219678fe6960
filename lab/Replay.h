#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Land.h"
#include "LandFile.h"
#include "RandomSource.h"

// One run replayed exactly as the window would make it: a set-up button, hand
// edits by clicks, the randomness slider, then "Run" for a number of
// generations. Every draw follows from the random source's state, so the
// replay is exact: without a random set-up the source starts as the program
// does (seeded with 1), and a random set-up seeds it as "Random People" does.

enum class SetupKind { Empty, GroupA, GroupB, Random };

// The set-ups by the names the command line gives them.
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

struct CellClick {
  int X = 0;  // 0..LandSize-1
  int Y = 0;
};

struct RunPlan {
  SetupKind Setup = SetupKind::Empty;
  std::uint32_t Seed = 0;  // the calendar second, for SetupKind::Random
  int Slider = 0;          // the randomness slider's position, 0..10
  std::vector<CellClick> Clicks;
  std::int64_t Generations = 0;  // >= 0, after the start
  // A saved land to start from, in place of the set-up: its cells, its
  // random source and its generation count.
  std::optional<SavedLand> Start;
};

// What one generation did.
struct GenerationRow {
  std::int64_t Generation = 0;
  std::int32_t GroupA = 0;
  std::int32_t GroupB = 0;
  int CellsChanged = 0;
  int Draws = 0;

  friend bool operator==(const GenerationRow&, const GenerationRow&) = default;
};

// A run's land as it starts: set up (or loaded), edited by the clicks, the
// slider set; and its random source and generation.
struct StartedRun {
  Land TheLand;
  RandomSource Random;
  std::int64_t Generation = 0;
};
StartedRun StartRun(const RunPlan& plan);

// Starts the run, then calls `each` with the land,
// the random source and a row for the starting generation (0 after a
// set-up, the saved one after a start; nothing changed, no draws) and for
// every generation after it, in order.
void ReplayRun(const RunPlan& plan,
               const std::function<void(const Land&, const RandomSource&,
                                        const GenerationRow&)>& each);
