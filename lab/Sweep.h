#pragma once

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
  std::int64_t Generations = 0;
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
  std::optional<std::int64_t> EndedAt;

  friend bool operator==(const SweepRow&, const SweepRow&) = default;
};

// Hands the rows to `each` on the calling thread, in a fixed order (sliders
// outer, seeds inner) whatever the number of jobs, each as soon as it and
// all before it are done. The workers run a bounded number of rows ahead of
// the last one handed out, so memory does not grow with the sweep. What
// `each` throws stops the sweep and is thrown on.
void RunSweep(const SweepPlan& plan,
              const std::function<void(const SweepRow&)>& each);

// All rows at once, for small sweeps.
std::vector<SweepRow> RunSweep(const SweepPlan& plan);
