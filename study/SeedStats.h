#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "Advance.h"
#include "DesignPoint.h"
#include "Groups.h"
#include "MeasureStats.h"

// Each group's people over the seeds of a design point, at each step
// generation: the statistics the spread of a sweep is read from. People
// are whole numbers 0..the land's cells, so a generation keeps the counts of
// the numbers seen, not a value per seed; the measure columns' values are
// kept so too (MeasureStats.h).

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
template <typename Value>
double QuantileOf(const std::map<Value, std::uint64_t>& counts, double share) {
  std::uint64_t runs = 0;
  for (const auto& [value, many] : counts) {
    runs += many;
  }
  // The value of order statistic `rank` (0-based).
  const auto order = [&counts](std::uint64_t rank) {
    std::uint64_t seen = 0;
    for (const auto& [value, many] : counts) {
      seen += many;
      if (seen > rank) {
        return static_cast<double>(value);
      }
    }
    return static_cast<double>(counts.rbegin()->first);
  };
  const double place = static_cast<double>(runs - 1) * share;
  const auto below = static_cast<std::uint64_t>(std::floor(place));
  const double low = order(below);
  if (below + 1 >= runs) {
    return low;
  }
  const double high = order(below + 1);
  return low + (place - static_cast<double>(below)) * (high - low);
}

// Of counts over at least one run; the quartiles by QuantileOf.
PeopleStats StatsOf(const PeopleCounts& counts);

struct StatsRow {
  DesignPoint Point;
  std::int64_t Generation = 0;
  std::uint64_t Runs = 0;
  PeopleStats A;
  PeopleStats B;
  // Of each measure column the rows carry, in their order.
  std::vector<MeasureStats> Measures;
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

// A part's counts of any column of the step rows, where they have measures:
// how many of its runs had `Value` in the column named `Column` (group_a,
// group_b or a measure column; a name with static storage).
struct ValueCountRow {
  DesignPoint Point;
  std::int64_t Generation = 0;
  const char* Column = "";
  double Value = 0;
  std::uint64_t Runs = 0;
};

// The step rows of one design point at a time, as a sweep hands them out:
// the rows of a point are taken once its runs are all in.
// `measures`: the places in AllMeasureColumns of the rows' measure columns
// (MeasureColumnsOf).
class SeedStatsTally {
 public:
  explicit SeedStatsTally(std::vector<std::size_t> measures = {})
      : measures_(std::move(measures)) {}

  void Add(const DesignPoint& point, const GenerationRow& step);
  void Add(const PeopleCountRow& count);
  // False, and nothing added, where the column is none of the rows'.
  bool Add(const ValueCountRow& count);

  // Whether it holds a point's counts, and which.
  bool Empty() const { return generations_.empty(); }
  const DesignPoint& Point() const { return point_; }

  // The point's rows in generation order, or its counts (the people's, or
  // with measures every column's); it is then empty.
  std::vector<StatsRow> TakeRows();
  std::vector<PeopleCountRow> TakeCounts();
  std::vector<ValueCountRow> TakeValues();

 private:
  struct Counts {
    std::array<PeopleCounts, 2> People;
    std::vector<ValueCounts> Measures;  // as measures_
  };
  Counts& At(std::int64_t generation);

  std::vector<std::size_t> measures_;
  DesignPoint point_;
  std::map<std::int64_t, Counts> generations_;
};
