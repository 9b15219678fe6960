/*
 * Gathers how many runs had each number of people, by generation and group, and turns the counts
 * into means, deviations and quantiles. The tally holds one design point at a time: add its runs,
 * or counts made elsewhere, then take either rows or counts, which empties it. Sorted maps give
 * the order statistics and the generation order without any sorting.
 */
#include "SeedStats.h"

#include <cmath>
#include <iterator>

namespace {

__extension__ typedef unsigned __int128 Whole;  // NOLINT(modernize-use-using)

// The value of order statistic `rank` (0-based) of the counts.
std::int32_t OrderStatistic(const PeopleCounts& counts, std::uint64_t rank) {
  std::uint64_t seen = 0;
  for (const auto& [people, runs] : counts) {
    seen += runs;
    // With 3 people in two runs and 5 in one, ranks 0 and 1 give 3 and rank 2 gives 5.
    if (seen > rank) {
      return people;
    }
  }
  return counts.rbegin()->first;
}

}  // namespace

double QuantileOf(const PeopleCounts& counts, double share) {
  std::uint64_t runs = 0;
  for (const auto& [people, many] : counts) {
    runs += many;
  }
  // Needs at least one run, as runs - 1 is unsigned. For 10 and 20 people in two runs each, the
  // median's place is 1.5, between ranks 1 and 2, which gives 15.
  const double place = static_cast<double>(runs - 1) * share;
  const auto below = static_cast<std::uint64_t>(std::floor(place));
  const double low = OrderStatistic(counts, below);
  // The place is the last rank, as with a single run, so there is no higher neighbour to blend in.
  if (below + 1 >= runs) {
    return low;
  }
  const double high = OrderStatistic(counts, below + 1);
  return low + (place - static_cast<double>(below)) * (high - low);
}

PeopleStats StatsOf(const PeopleCounts& counts) {
  std::uint64_t runs = 0;
  // Whole sums: people are at most 4096 * 4096, so even 2^32 runs of them
  // squared stay well within 128 bits.
  Whole sum = 0;
  Whole squares = 0;
  for (const auto& [people, many] : counts) {
    runs += many;
    const auto value = static_cast<Whole>(people);
    sum += value * many;
    squares += value * value * many;
  }
  PeopleStats stats;
  const auto n = static_cast<double>(runs);
  stats.Mean = static_cast<double>(sum) / n;
  if (runs > 1) {
    // n * sum of squares - sum^2 is n (n - 1) times the sample variance,
    // and exact.
    const Whole spread = squares * runs - sum * sum;
    stats.Sd = std::sqrt(static_cast<double>(spread) / (n * (n - 1)));
  }
  stats.Min = counts.begin()->first;
  stats.Max = counts.rbegin()->first;
  stats.Q1 = QuantileOf(counts, 0.25);
  stats.Median = QuantileOf(counts, 0.5);
  stats.Q3 = QuantileOf(counts, 0.75);
  return stats;
}

void SeedStatsTally::Add(const DesignPoint& point, const GenerationRow& step) {
  // Only the latest point is kept, so take a point's rows before adding another's.
  point_ = point;
  auto& groups = generations_[step.Generation];
  groups[0][step.GroupA] += 1;
  groups[1][step.GroupB] += 1;
}

void SeedStatsTally::Add(const PeopleCountRow& count) {
  point_ = count.Point;
  generations_[count.Generation].at(
      static_cast<std::size_t>(count.Group))[count.People] += count.Runs;
}

std::vector<StatsRow> SeedStatsTally::TakeRows() {
  std::vector<StatsRow> rows;
  for (const auto& [generation, groups] : generations_) {
    // Counted from group A alone, since a run adds one to each group; counts handed in must
    // likewise cover both groups.
    std::uint64_t runs = 0;
    for (const auto& [people, many] : groups[0]) {
      runs += many;
    }
    rows.push_back({.Point = point_,
                    .Generation = generation,
                    .Runs = runs,
                    .A = StatsOf(groups[0]),
                    .B = StatsOf(groups[1])});
  }
  generations_.clear();
  return rows;
}

std::vector<PeopleCountRow> SeedStatsTally::TakeCounts() {
  std::vector<PeopleCountRow> rows;
  for (const auto& [generation, groups] : generations_) {
    for (int group = 0; group < 2; ++group) {
      for (const auto& [people, runs] :
           groups[static_cast<std::size_t>(group)]) {
        rows.push_back({.Point = point_,
                        .Generation = generation,
                        .Group = group,
                        .People = people,
                        .Runs = runs});
      }
    }
  }
  generations_.clear();
  return rows;
}
