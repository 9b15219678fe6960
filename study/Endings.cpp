/*
 * Tallies how runs ended at each design point and turns the tallies into summary rows with
 * proportions and Wilson intervals. Add collects the counts, and Rows derives everything else from
 * them on each call. Both index a position's Counts in the order of EndingNames, so the two must
 * stay parallel.
 */
#include "Endings.h"

#include <algorithm>
#include <cmath>
#include <numeric>

const char* NameOf(EndedBecause reason) {
  for (const EndingName& name : EndingNames) {
    if (name.Reason == reason) {
      return name.Name;
    }
  }
  return "";
}

// Needs runs above 0, as it divides by it, and count no greater than runs. For 5 of 10 the centre
// stays at 0.5; for 0 of 10 centre and half are equal but for rounding.
Interval WilsonInterval(std::uint64_t count, std::uint64_t runs) {
  const double n = static_cast<double>(runs);
  const double p = static_cast<double>(count) / n;
  const double z2 = Z95 * Z95;
  const double scale = 1 + z2 / n;
  const double centre = (p + z2 / (2 * n)) / scale;
  const double half =
      Z95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / scale;
  // At none or all the interval reaches the end exactly; rounding may not.
  return {.Low = count == 0 ? 0 : std::max(0.0, centre - half),
          .High = count == runs ? 1 : std::min(1.0, centre + half)};
}

void EndingTally::Add(const DesignPoint& point, EndedBecause ending,
                      std::uint64_t count) {
  auto position =
      std::find_if(positions_.begin(), positions_.end(),
                   [&](const Position& one) { return one.Point == point; });
  if (position == positions_.end()) {
    // insert returns an iterator to the new element, which stays valid for the counting below even
    // if the vector has moved its storage.
    position = positions_.insert(positions_.end(), {.Point = point});
  }
  for (std::size_t i = 0; i < EndingNames.size(); ++i) {
    if (EndingNames[i].Reason == ending) {
      position->Counts[i] += count;
    }
  }
}

std::vector<SummaryRow> EndingTally::Rows() const {
  std::vector<SummaryRow> rows;
  for (const Position& position : positions_) {
    const std::uint64_t runs = std::accumulate(
        position.Counts.begin(), position.Counts.end(), std::uint64_t{0});
    // Endings that never occurred get a row too, with count 0.
    for (std::size_t i = 0; i < EndingNames.size(); ++i) {
      const std::uint64_t count = position.Counts[i];
      rows.push_back(
          {.Point = position.Point,
           .Ending = EndingNames[i].Reason,
           .Runs = runs,
           .Count = count,
           .Proportion =
               runs > 0 ? static_cast<double>(count) / static_cast<double>(runs)
                        : 0,
           .Wilson = runs > 0 ? WilsonInterval(count, runs) : Interval{}});
    }
  }
  return rows;
}
