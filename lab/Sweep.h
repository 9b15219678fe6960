#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Many random runs: every slider position with every seed (a calendar
// second for "Random People"), each for a number of generations.
struct SweepPlan {
  std::vector<int> Sliders;  // each 0..10
  std::uint32_t FirstSeed = 0;
  std::uint32_t LastSeed = 0;  // >= FirstSeed
  int Generations = 0;
  int Jobs = 1;  // worker threads, >= 1
};

struct SweepRow {
  int Slider = 0;
  std::uint32_t Seed = 0;
  std::int32_t FinalA = 0;
  std::int32_t FinalB = 0;
  // The first generation at which a group had died out or the land stood
  // still (no cell changed, and no draw was made or none can give a birth,
  // so nothing ever will).
  std::optional<int> EndedAt;

  friend bool operator==(const SweepRow&, const SweepRow&) = default;
};

// Rows in a fixed order, sliders outer and seeds inner, whatever the number
// of jobs. `done` (if given) counts finished runs as they finish, from the
// workers.
std::vector<SweepRow> RunSweep(const SweepPlan& plan,
                               std::atomic<int>* done = nullptr);
