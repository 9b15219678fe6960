/*
 * Works in offsets from a run's first generation: the free functions make, check, count and index
 * them, and StepSchedule adds first_ to turn them into the run's own generations. Each query has
 * two forms, arithmetic when the spacing is above 0 and a search of the list otherwise, so a
 * positive spacing wins over a list. The searches rest on the strictly ascending order that
 * LogGenerations and ListedSteps give.
 */
#include "StepDesign.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "PlanError.h"

std::vector<std::int64_t> LogGenerations(std::int64_t perDecade,
                                         std::int64_t generations) {
  // perDecade has to be above 0: the loop ends only once the power has grown past generations.
  // With generations 0 the first value, 1, is already past it and the list stays {0}.
  std::vector<std::int64_t> at = {0};
  // A whole power of ten is exact in a double, and no other power of ten
  // lies halfway between two wholes, so the rounding is the rule's.
  for (std::int64_t i = 0;; ++i) {
    const double value = std::round(std::pow(
        10.0, static_cast<double>(i) / static_cast<double>(perDecade)));
    if (value > static_cast<double>(generations)) {
      break;
    }
    const auto generation = static_cast<std::int64_t>(value);
    // Small powers round to the same whole: at 10 a decade, i = 0 and 1 both give 1 and i = 2
    // gives 2, so a repeat is dropped here.
    if (generation > at.back()) {
      at.push_back(generation);
    }
  }
  // The end is seldom a value of the rule: 500 at 1 a decade gives 0, 1, 10, 100 and then 500.
  if (at.back() < generations) {
    at.push_back(generations);
  }
  return at;
}

std::vector<std::int64_t> ListedSteps(const std::vector<std::int64_t>& at,
                                      std::int64_t generations) {
  if (at.empty()) {
    throw Refused(PlanField::At, PlanProblem::Empty);
  }
  for (std::size_t i = 0; i < at.size(); ++i) {
    if (at[i] < 0 || at[i] > generations) {
      throw OutOfRange(PlanField::At, at[i], 0, generations);
    }
    // Equal neighbours are refused too, so a generation cannot get two step rows.
    if (i > 0 && at[i] <= at[i - 1]) {
      throw NotAscending(at[i], at[i - 1]);
    }
  }
  return at;
}

bool Stepped(const SweepPlan& plan) {
  return plan.Every > 0 || !plan.StepAt.empty();
}

std::uint64_t StepsPerRun(const SweepPlan& plan) {
  if (plan.Every > 0) {
    // The 1 is for the row at offset 0: 100 generations every 30 have 4 rows, at 0, 30, 60 and 90.
    return static_cast<std::uint64_t>(plan.Generations / plan.Every) + 1;
  }
  return plan.StepAt.size();
}

std::int64_t NthStep(const SweepPlan& plan, std::uint64_t n) {
  return plan.Every > 0 ? static_cast<std::int64_t>(n) * plan.Every
                        : plan.StepAt[n];
}

StepSchedule::StepSchedule(const SweepPlan& plan, std::int64_t first)
    : StepSchedule(plan.Every, plan.StepAt, first) {}

StepSchedule::StepSchedule(std::int64_t every,
                           const std::vector<std::int64_t>& at,
                           std::int64_t first)
    : every_(every), at_(at), first_(first) {}

bool StepSchedule::Due(std::int64_t generation) const {
  if (every_ > 0) {
    return (generation - first_) % every_ == 0;
  }
  return std::binary_search(at_.begin(), at_.end(), generation - first_);
}

std::int64_t StepSchedule::DueAfter(std::int64_t generation) const {
  if (every_ > 0) {
    // Strictly after: with first_ 0 and every_ 10, both 20 and 23 give 30. This holds from first_
    // on, where the remainder is not negative. The spaced form knows no end and does not return
    // None, so callers bound it themselves.
    return generation + every_ - (generation - first_) % every_;
  }
  const auto next =
      std::upper_bound(at_.begin(), at_.end(), generation - first_);
  return next == at_.end() ? None : first_ + *next;
}

std::uint64_t StepSchedule::DueIn(std::int64_t from, std::int64_t to) const {
  if (to < from) {
    return 0;
  }
  if (every_ > 0) {
    // From `from` to the first due, compared with the distance so that a
    // run's end near the most generations does not overflow.
    const std::int64_t offset = (every_ - (from - first_) % every_) % every_;
    return offset > to - from
               ? 0
               : static_cast<std::uint64_t>((to - from - offset) / every_) + 1;
  }
  return static_cast<std::uint64_t>(
      std::upper_bound(at_.begin(), at_.end(), to - first_) -
      std::lower_bound(at_.begin(), at_.end(), from - first_));
}

std::int64_t StepSchedule::NthDueFrom(std::int64_t from,
                                      std::uint64_t n) const {
  if (every_ > 0) {
    const std::int64_t next =
        from + (every_ - (from - first_) % every_) % every_;
    return next + static_cast<std::int64_t>(n) * every_;
  }
  const auto next = std::lower_bound(at_.begin(), at_.end(), from - first_);
  // Unchecked: with a list, n has to be below the number of entries due from `from` on.
  return first_ + *(next + static_cast<std::ptrdiff_t>(n));
}

StepSchedule::CyclePlaces StepSchedule::InCycle(std::int64_t from,
                                                std::int64_t period,
                                                std::int64_t last) const {
  CyclePlaces places;
  places.first_ = first_;
  places.period_ = period;
  if (every_ > 0) {
    // Steps every N fall on the places a multiple of gcd(N, period) apart.
    places.spacing_ = std::gcd(every_, period);
    return places;
  }
  // Stops early once all period places are in the set, as later steps could add none.
  for (std::int64_t next = DueAfter(from);
       next <= last && places.places_.size() < static_cast<std::size_t>(period);
       next = DueAfter(next)) {
    // The generation just after `from` is place 1: with `from` 100 and period 3, 103 is place 3
    // and 104 is place 1 again.
    places.places_.insert((next - from - 1) % period + 1);
  }
  return places;
}

bool StepSchedule::CyclePlaces::Needs(std::int64_t place,
                                      std::int64_t generation) const {
  if (spacing_ > 0) {
    // With a spacing the generation alone decides; the place matters only for a list.
    return (generation - first_) % spacing_ == 0;
  }
  return places_.contains(place);
}

std::int64_t StepSchedule::CyclePlaces::Count() const {
  // Every 6 in a period of 4 has spacing 2, so 2 places are kept.
  return spacing_ > 0 ? period_ / spacing_
                      : static_cast<std::int64_t>(places_.size());
}
