#pragma once

#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

#include "SweepPlan.h"

// Which generations of a sweep's runs have step rows: every SweepPlan::Every
// generations from the first, or those of SweepPlan::StepAt after it, a
// list as given or made by the log rule. Both count from a run's first
// generation, as --generations does; a list holds its points only.

// The log rule: round(10^(i / perDecade)) for i = 0, 1, 2, ... while at
// most `generations`, with 0 and `generations` themselves, ascending and
// each once. Over 1000 at 1 a decade: 0, 1, 10, 100, 1000.
std::vector<std::int64_t> LogGenerations(std::int64_t perDecade,
                                         std::int64_t generations);

// Listed step generations checked: each 0..generations (PlanError
// OutOfRange of PlanField::At), ascending (NotAscending), at least one
// (Empty).
std::vector<std::int64_t> ListedSteps(const std::vector<std::int64_t>& at,
                                      std::int64_t generations);

// Whether the plan's runs have step rows.
bool Stepped(const SweepPlan& plan);

// How many step rows each run has.
std::uint64_t StepsPerRun(const SweepPlan& plan);

// The generation after the first of each run's `n`th step row
// (0..StepsPerRun-1).
std::int64_t NthStep(const SweepPlan& plan, std::uint64_t n);

// The step rows' generations of one run, whose first is `first`.
class StepSchedule {
 public:
  // Past every step row.
  static constexpr std::int64_t None = std::numeric_limits<std::int64_t>::max();

  // `plan` (or `at`) outlives the schedule.
  StepSchedule(const SweepPlan& plan, std::int64_t first);
  // Every `every` generations (> 0), or with 0 those of `at` after the first.
  StepSchedule(std::int64_t every, const std::vector<std::int64_t>& at,
               std::int64_t first);

  bool Any() const { return every_ > 0 || !at_.empty(); }
  bool Due(std::int64_t generation) const;
  // The first generation due after `generation`, or None.
  std::int64_t DueAfter(std::int64_t generation) const;
  // How many are due from `from` to `to`, both included.
  std::uint64_t DueIn(std::int64_t from, std::int64_t to) const;
  // The `n`th (from 0) generation due from `from` on, which is one.
  std::int64_t NthDueFrom(std::int64_t from, std::uint64_t n) const;

  // The places 1..period of a cycle whose land is at `from` that the step
  // rows after it up to `last` fall on, which a run keeps rows of to write
  // those from.
  class CyclePlaces {
   public:
    bool Needs(std::int64_t place, std::int64_t generation) const;
    std::int64_t Count() const;

   private:
    friend class StepSchedule;
    std::int64_t spacing_ = 0;  // every: those a multiple of it from one
    std::int64_t first_ = 0;
    std::int64_t period_ = 0;
    std::unordered_set<std::int64_t> places_;  // a list: these
  };
  CyclePlaces InCycle(std::int64_t from, std::int64_t period,
                      std::int64_t last) const;

 private:
  std::int64_t every_;
  const std::vector<std::int64_t>& at_;
  std::int64_t first_;
};
