#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "Advance.h"
#include "DesignPoint.h"
#include "Groups.h"

// Each group's people over the seeds of a design point, at each step
// generation: the statistics the spread of a sweep is read from. People
// are whole numbers 0..the land's cells, so a generation keeps the counts of
// the numbers seen, not a value per seed.

// How many runs had each number of people.
using PeopleCounts = std::map<std::int32_t, std::uint64_t>;

struct PeopleStats {
  double Mean = 0;
  std::optional<double> Sd;  // the sample's; none for one run
  std::int32_t Min = 0;
  double Q1 = 0;
  double Median = 0;
  double Q3 = 0;
  std::int32_t Max = 0;
};

// The quantile at `share` (0..1) of counts over at least one run, as
// numpy's default (linear) method: at (runs - 1) * share, between the order
// statistics about it: the one quantile of the tables and the charts.
double QuantileOf(const PeopleCounts& counts, double share);

// Of counts over at least one run; the quartiles by QuantileOf.
PeopleStats StatsOf(const PeopleCounts& counts);

struct StatsRow {
  DesignPoint Point;
  std::int64_t Generation = 0;
  std::uint64_t Runs = 0;
  PeopleStats A;
  PeopleStats B;
};

// The counts themselves, for a part of a sweep to hand to the whole: how
// many of its runs had `People` of group `Group` (0 A, 1 B).
struct PeopleCountRow {
  DesignPoint Point;
  std::int64_t Generation = 0;
  int Group = 0;
  std::int32_t People = 0;
  std::uint64_t Runs = 0;
};

// The step rows of one design point at a time, as a sweep hands them out:
// the rows of a point are taken once its runs are all in.
class SeedStatsTally {
 public:
  void Add(const DesignPoint& point, const GenerationRow& step);
  void Add(const PeopleCountRow& count);

  // Whether it holds a point's counts, and which.
  bool Empty() const { return generations_.empty(); }
  const DesignPoint& Point() const { return point_; }

  // The point's rows in generation order, or its counts; it is then empty.
  std::vector<StatsRow> TakeRows();
  std::vector<PeopleCountRow> TakeCounts();

 private:
  DesignPoint point_;
  std::map<std::int64_t, std::array<PeopleCounts, 2>> generations_;
};
