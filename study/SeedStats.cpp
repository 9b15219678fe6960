/*
 * Gathers step rows into counts of equal values, by generation and column, and turns these into
 * statistics or into count rows. Count rows taken from one tally can be added to another, so a
 * sweep made in parts can be summed up as a whole without a value kept per run. One design point
 * is held at a time, and each way of taking the rows empties the tally for the next.
 */
#include "SeedStats.h"

#include <cmath>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 Whole;  // NOLINT(modernize-use-using)

// The names of the people's columns of the step rows, as the parts write
// them.
const char* PeopleColumnName(int group) {
  return RunColumns.at(1 + group).Name;
}

}  // namespace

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
    // Counts of one run with 2 people and two with 4 give n = 3, sum 10 and squares 36: spread is
    // 36 * 3 - 100 = 8, and Sd the root of 8 / 6, about 1.15.
    stats.Sd = std::sqrt(static_cast<double>(spread) / (n * (n - 1)));
  }
  // The map is ordered by people, so its ends are the extremes; empty counts would have no element
  // to read here.
  stats.Min = counts.begin()->first;
  stats.Max = counts.rbegin()->first;
  // With people 2, 4 and 4, the place is (3 - 1) * 0.25 = 0.5, halfway between 2 and 4, so Q1 is
  // 3.
  stats.Q1 = QuantileOf(counts, 0.25);
  stats.Median = QuantileOf(counts, 0.5);
  stats.Q3 = QuantileOf(counts, 0.75);
  return stats;
}

SeedStatsTally::Counts& SeedStatsTally::At(std::int64_t generation) {
  Counts& counts = generations_[generation];
  // A generation met for the first time has no measure maps yet; this makes one for each of
  // measures_, and changes nothing on later calls.
  counts.Measures.resize(measures_.size());
  return counts;
}

void SeedStatsTally::Add(const DesignPoint& point, const GenerationRow& step) {
  // Only the latest point is kept, so a point's rows must be taken before a step of another is
  // added, or their counts would mix.
  point_ = point;
  Counts& counts = At(step.Generation);
  counts.People[0][step.GroupA] += 1;
  counts.People[1][step.GroupB] += 1;
  for (std::size_t i = 0; i < measures_.size(); ++i) {
    const TableValue value = AllMeasureColumns.at(measures_[i]).Value(step);
    // An absent value is not counted, so a measure's counts can add up to fewer runs than the
    // people's.
    if (value.Present) {
      counts.Measures[i][value.Of == TableValue::Kind::Whole
                             ? static_cast<double>(value.Whole)
                             : value.Number] += 1;
    }
  }
}

void SeedStatsTally::Add(const PeopleCountRow& count) {
  point_ = count.Point;
  At(count.Generation)
      .People.at(static_cast<std::size_t>(count.Group))[count.People] +=
      count.Runs;
}

bool SeedStatsTally::Add(const ValueCountRow& count) {
  for (int group = 0; group < 2; ++group) {
    // The names are compared as text, so equal names match wherever they are stored.
    if (std::strcmp(count.Column, PeopleColumnName(group)) == 0) {
      Add(PeopleCountRow{.Point = count.Point,
                         .Generation = count.Generation,
                         .Group = group,
                         .People = static_cast<std::int32_t>(count.Value),
                         .Runs = count.Runs});
      return true;
    }
  }
  for (std::size_t i = 0; i < measures_.size(); ++i) {
    if (std::strcmp(count.Column, AllMeasureColumns.at(measures_[i]).Name) ==
        0) {
      point_ = count.Point;
      At(count.Generation).Measures[i][count.Value] += count.Runs;
      return true;
    }
  }
  return false;
}

std::vector<StatsRow> SeedStatsTally::TakeRows() {
  std::vector<StatsRow> rows;
  for (const auto& [generation, counts] : generations_) {
    // Each step counts once in each group, so group A's counts alone give the number of runs.
    std::uint64_t runs = 0;
    for (const auto& [people, many] : counts.People[0]) {
      runs += many;
    }
    StatsRow row{.Point = point_,
                 .Generation = generation,
                 .Runs = runs,
                 .A = StatsOf(counts.People[0]),
                 .B = StatsOf(counts.People[1])};
    for (std::size_t i = 0; i < measures_.size(); ++i) {
      row.Measures.push_back(MeasureStatsOf(measures_[i], counts.Measures[i]));
    }
    rows.push_back(std::move(row));
  }
  generations_.clear();
  return rows;
}

std::vector<PeopleCountRow> SeedStatsTally::TakeCounts() {
  std::vector<PeopleCountRow> rows;
  for (const auto& [generation, counts] : generations_) {
    for (int group = 0; group < 2; ++group) {
      for (const auto& [people, runs] :
           counts.People[static_cast<std::size_t>(group)]) {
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

std::vector<ValueCountRow> SeedStatsTally::TakeValues() {
  std::vector<ValueCountRow> rows;
  // Generic over the counts, as people are keyed by whole numbers and measures by doubles.
  const auto add = [&](std::int64_t generation, const char* column,
                       const auto& counts) {
    for (const auto& [value, runs] : counts) {
      rows.push_back({.Point = point_,
                      .Generation = generation,
                      .Column = column,
                      .Value = static_cast<double>(value),
                      .Runs = runs});
    }
  };
  for (const auto& [generation, counts] : generations_) {
    for (int group = 0; group < 2; ++group) {
      add(generation, PeopleColumnName(group),
          counts.People[static_cast<std::size_t>(group)]);
    }
    for (std::size_t i = 0; i < measures_.size(); ++i) {
      add(generation, AllMeasureColumns.at(measures_[i]).Name,
          counts.Measures[i]);
    }
  }
  generations_.clear();
  return rows;
}
