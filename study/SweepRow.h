#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Advance.h"
#include "DesignPoint.h"

// What a sweep's runs give: each run's row, and how its rows are handed
// out.

// Why a run ended early, if it did.
enum class EndedBecause { Unended, DiedOutA, DiedOutB, StoodStill, Cycled };

struct SweepRow {
  DesignPoint Point;
  std::optional<std::uint32_t> Seed;  // for a seeded start
  std::int32_t FinalA = 0;
  std::int32_t FinalB = 0;
  std::int64_t Generations = 0;  // the generation of the final counts
  // The first generation at which a group had died out, the land stood
  // still (no cell changed, and no draw was made or none can give a birth,
  // so nothing ever will) or the land had cycled (it equals the land Period
  // generations before, each generation since decided without chance, so
  // it repeats forever), and which of those it was (died_out_a also when
  // both groups are gone, and a group gone takes precedence, as it never
  // comes back).
  std::optional<std::int64_t> EndedAt;
  EndedBecause Reason = EndedBecause::Unended;
  // For StoodStill (1) and Cycled.
  std::optional<std::int64_t> Period;
  // The first generation at which each group had nobody, if one did.
  std::optional<std::int64_t> DiedOutA;
  std::optional<std::int64_t> DiedOutB;
  // With SweepPlan::Every: the rows of generations start, start + Every, ...
  // up to the last generation (only where RunSweep returns all rows).
  std::vector<GenerationRow> Steps;

  friend bool operator==(const SweepRow&, const SweepRow&) = default;
};

// What a sweep hands out, run by run: a run's step rows (with
// SweepPlan::Every) as they are made, then its row.
struct SweepHandler {
  // `run` has the run's Point and Seed only.
  std::function<void(const SweepRow& run, const GenerationRow&)> Step;
  std::function<void(const SweepRow&)> Row;  // its Steps empty
  // Told, before any run is handed out, when the system gave fewer worker
  // threads than SweepPlan::Jobs asked for; the rows are the same.
  std::function<void(int started)> FewerJobs;
  // Called on the handing-out thread every quarter of a second that it
  // waits for the next run, if given: for writing out what is waiting.
  std::function<void()> Idle;
};
