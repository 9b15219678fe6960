#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Sweep.h"

// How a sweep's runs ended, by slider position: the share of each ending
// with its Wilson interval.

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
  int Slider = 0;
  EndedBecause Ending = EndedBecause::Unended;
  std::uint64_t Runs = 0;  // the slider position's
  std::uint64_t Count = 0;
  double Proportion = 0;
  Interval Wilson;
};

// The endings counted by slider position, the positions in the order first
// seen.
class EndingTally {
 public:
  void Add(const SweepRow& row) { Add(row.Slider, row.Reason, 1); }
  // `count` runs at `slider` that ended so (0 makes the position known).
  void Add(int slider, EndedBecause ending, std::uint64_t count);

  // Each position's every ending, in EndingNames' order.
  std::vector<SummaryRow> Rows() const;

 private:
  struct Position {
    int Slider = 0;
    std::array<std::uint64_t, EndingNames.size()> Counts{};
  };
  std::vector<Position> positions_;
};
