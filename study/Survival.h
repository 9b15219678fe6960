#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "DesignPoint.h"
#include "Groups.h"
#include "SweepRow.h"

// How long each group lives in a sweep's runs, by design point: the
// Kaplan-Meier estimate that a group is still alive, the event being its
// dying out. A run that reaches its last generation with the group alive
// (also one that stood still or cycled: that run is alive for ever) is
// censored there, so every run stays at risk until it ends.
//
// Each point and group's curve is whole: a row at the start's generation
// (at risk every run, survival 1 but for a group absent at the start) and
// one at the last generation (the runs still at risk, censored there), with
// a row between at each generation where the group dies out in some run;
// a death at the start or at the last generation is that row, so no
// generation comes twice.

struct SurvivalRow {
  DesignPoint Point;
  int Group = 0;  // in GroupNames
  std::int64_t Generation = 0;
  std::uint64_t AtRisk = 0;
  std::uint64_t Died = 0;
  double Survival = 1;
  // The 95 % interval from Greenwood's variance on the log(-log) scale;
  // none where it is undefined (the estimate 0), and 1 to 1 where the
  // estimate is still 1 (no run has seen the group die out: the variance
  // is 0).
  std::optional<double> Low;
  std::optional<double> High;
};

// The generations the runs are followed over: from the start's (a saved
// land's, or 0) to the last, which every run reaches (one that stood still
// or cycled is alive for ever).
struct FollowUp {
  std::int64_t First = 0;
  std::int64_t Last = 0;
};

// A 95 % interval about `survival` in (0, 1) whose Greenwood sum is
// `greenwood`, on the log(-log) scale.
std::pair<double, double> LogLogInterval(double survival, double greenwood);

// The deaths counted by design point, the points in the order first seen.
class SurvivalTally {
 public:
  // One run: each group's generation of dying out, if it did.
  void Add(const SweepRow& row);
  // `runs` runs more at `point`, their deaths added apart.
  void AddRuns(const DesignPoint& point, std::uint64_t runs);
  // `died` 0 adds nothing (a part's rows at the start and the end).
  void AddDeaths(const DesignPoint& point, int group, std::int64_t generation,
                 std::uint64_t died);

  // Each point's, then group's, curve over `span`, in generation order.
  std::vector<SurvivalRow> Rows(const FollowUp& span) const;

 private:
  struct Position {
    DesignPoint Point;
    std::uint64_t Runs = 0;
    std::array<std::map<std::int64_t, std::uint64_t>, 2> Deaths;
  };
  Position& At(const DesignPoint& point);

  std::vector<Position> positions_;
};
