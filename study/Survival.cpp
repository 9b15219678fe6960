/*
 * Collects runs and deaths per design point, then turns them into survival curves. Add feeds one
 * run through AddRuns and AddDeaths, which can also be called directly with totals; both find or
 * make the point's entry through At. Rows reads the tallies without changing them and walks each
 * group's deaths in generation order, carrying the number at risk, the estimate and the Greenwood
 * sum from row to row.
 */
#include "Survival.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Endings.h"

std::pair<double, double> LogLogInterval(double survival, double greenwood) {
  const double spread =
      Z95 * std::sqrt(greenwood) / std::abs(std::log(survival));
  // survival is below 1, so the larger exponent gives the lower bound; both bounds stay within 0
  // and 1.
  return {std::pow(survival, std::exp(spread)),
          std::pow(survival, std::exp(-spread))};
}

SurvivalTally::Position& SurvivalTally::At(const DesignPoint& point) {
  auto position =
      std::find_if(positions_.begin(), positions_.end(),
                   [&](const Position& one) { return one.Point == point; });
  // Appending keeps the order first seen, but may move the entries, so a returned reference holds
  // only until the next new point.
  if (position == positions_.end()) {
    position = positions_.insert(positions_.end(), {.Point = point});
  }
  return *position;
}

void SurvivalTally::Add(const SweepRow& row) {
  AddRuns(row.Point, 1);
  for (const auto& [group, died] :
       {std::pair{0, row.DiedOutA}, std::pair{1, row.DiedOutB}}) {
    if (died) {
      AddDeaths(row.Point, group, *died, 1);
    }
  }
}

void SurvivalTally::AddRuns(const DesignPoint& point, std::uint64_t runs) {
  At(point).Runs += runs;
}

void SurvivalTally::AddDeaths(const DesignPoint& point, int group,
                              std::int64_t generation, std::uint64_t died) {
  if (died > 0) {
    At(point).Deaths.at(static_cast<std::size_t>(group))[generation] += died;
  }
}

std::vector<SurvivalRow> SurvivalTally::Rows(const FollowUp& span) const {
  std::vector<SurvivalRow> rows;
  for (const Position& position : positions_) {
    for (int group = 0; group < static_cast<int>(GroupNames.size()); ++group) {
      // The start and the end with no deaths, the deaths added in.
      std::map<std::int64_t, std::uint64_t> steps{{span.First, 0},
                                                  {span.Last, 0}};
      for (const auto& [generation, died] :
           position.Deaths[static_cast<std::size_t>(group)]) {
        steps[generation] += died;
      }
      std::uint64_t atRisk = position.Runs;
      double survival = 1;
      double greenwood = 0;
      for (const auto& [generation, died] : steps) {
        SurvivalRow row{.Point = position.Point,
                        .Group = group,
                        .Generation = generation,
                        .AtRisk = atRisk,
                        .Died = died};
        if (died > 0) {
          const auto n = static_cast<double>(atRisk);
          const auto d = static_cast<double>(died);
          // With 10 at risk, 2 deaths give 0.8; 4 deaths among the remaining 8 then give 0.4.
          survival *= 1 - d / n;
          // When all at risk die, n - d is 0 and the term would divide by zero.
          if (died < atRisk) {
            greenwood += d / (n * (n - d));
          }
        }
        row.Survival = survival;
        // log(1) is 0 and would be a divisor in the interval, so this case is set by hand; at 0
        // the bounds stay empty.
        if (survival == 1) {
          row.Low = 1;
          row.High = 1;
        } else if (survival > 0) {
          std::tie(row.Low, row.High) = LogLogInterval(survival, greenwood);
        }
        rows.push_back(row);
        // The counts are unsigned: the minimum keeps the number at risk from wrapping below 0.
        atRisk -= std::min(died, atRisk);
      }
    }
  }
  return rows;
}
