#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "DesignPoint.h"
#include "SweepRow.h"

// How a sweep's runs ended, by design point: the share of each ending with
// its Wilson interval.

struct EndingName {
  EndedBecause Reason;
  const char* Name;
};
// Every ending, in the order the summary lists them.
inline constexpr std::array<EndingName, 5> EndingNames = {{
    {EndedBecause::DiedOutA, "died_out_a"},
    {EndedBecause::DiedOutB, "died_out_b"},
    {EndedBecause::StoodStill, "stood_still"},
    {EndedBecause::Cycled, "cycled"},
    {EndedBecause::Unended, "none"},
}};

const char* NameOf(EndedBecause reason);

// The normal quantile of a two-sided 95 % interval.
inline constexpr double Z95 = 1.959964;

struct Interval {
  double Low = 0;
  double High = 0;
};

// The 95 % Wilson score interval of `count` successes in `runs` > 0.
Interval WilsonInterval(std::uint64_t count, std::uint64_t runs);

struct SummaryRow {
  DesignPoint Point;
  EndedBecause Ending = EndedBecause::Unended;
  std::uint64_t Runs = 0;  // the design point's
  std::uint64_t Count = 0;
  double Proportion = 0;
  Interval Wilson;
};

// The endings counted by design point, the points in the order first seen.
class EndingTally {
 public:
  void Add(const SweepRow& row) { Add(row.Point, row.Reason, 1); }
  // `count` runs at `point` that ended so (0 makes the point known).
  void Add(const DesignPoint& point, EndedBecause ending, std::uint64_t count);

  // Each point's every ending, in EndingNames' order.
  std::vector<SummaryRow> Rows() const;

 private:
  struct Position {
    DesignPoint Point;
    std::array<std::uint64_t, EndingNames.size()> Counts{};
  };
  std::vector<Position> positions_;
};
