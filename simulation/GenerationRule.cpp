/*
 * Runs a generation in two steps over the land's bit planes. The compute step hands the passes a
 * bounded copy of the rule and a vector width, then moves the populations by the tally they
 * return; the commit step brings the result into the current planes, with or without reports to a
 * view. The changed bits left by the first step are what the watched commit walks.
 */
#include "GenerationRule.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "PlaneGeneration.h"

namespace {

// An index at most one step off a side of `size` cells, back on it.
int Wrapped(int index, int size) {
  // Corrects by one side length only: on a side of 50, -1 becomes 49 and 50 becomes 0, but -51
  // would still be outside.
  if (index < 0) {
    return index + size;
  }
  return index < size ? index : index - size;
}

}  // namespace

NeighbourCounts CountNeighbours(const Land& land, int x, int y) {
  NeighbourCounts counts;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) {
        continue;
      }
      const int c = Wrapped(x + dx, land.Width());
      const int r = Wrapped(y + dy, land.Height());
      const CellState state = CurrentCell(land, c, r);
      counts.GroupA += static_cast<int>(state == CellState::GroupA);
      counts.GroupB += static_cast<int>(state == CellState::GroupB);
    }
  }
  return counts;
}

VectorWidth WidestVectors() {
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("bmi2")) {
    return VectorWidth::Avx512;
  }
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2")) {
    return VectorWidth::Avx2;
  }
  return VectorWidth::Baseline;
}

GenerationResult ComputeNextGeneration(Land& land, RandomSource& random) {
  // The processor is asked once, on the first call; later generations reuse the answer.
  static const VectorWidth widest = WidestVectors();
  return ComputeNextGeneration(land, random, widest);
}

GenerationResult ComputeNextGeneration(Land& land, RandomSource& random,
                                       VectorWidth width) {
  // Only this copy is bounded; the land keeps its thresholds as they were set.
  const PlaneRule rule{
      std::clamp(land.Rule.ASurvivesWith, 0, MostRuleThreshold),
      std::clamp(land.Rule.BDiesWith, 0, MostRuleThreshold),
      std::clamp(land.BirthThreshold, 0, BirthChances)};
  const GenerationResult tally =
      ComputeNextPlanes(land.Planes, rule, random, width);
  // These are differences, so the counters come out right only if they matched the current cells
  // beforehand.
  land.PopulationA += tally.BornA - tally.DiedA;
  land.PopulationB += tally.BornB - tally.DiedB;
  return tally;
}

int CommitGeneration(Land& land, LandView& view) {
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  LandPlanes& planes = land.Planes;
  const PlaneLayout& layout = planes.Layout;
  // A word at a time: its changed bits are just those where the current
  // word differs from the next, so the whole word is copied before its
  // cells are reported, and each report reads the copy in a register.
  for (int x = 0; x < layout.Width; ++x) {
    for (int word = 0; word < layout.Words; ++word) {
      const int at = layout.Index(x, word);
      std::uint64_t changed = planes.Changed[at];
      if (changed == 0) {
        continue;
      }
      const std::uint64_t a = planes.NextA[at];
      const std::uint64_t b = planes.NextB[at];
      planes.CurrentA[at] = a;
      planes.CurrentB[at] = b;
      // Each turn clears the lowest set bit, so rows are reported from the top down: bits 2 and 5
      // of word 1 are rows 66 and 69.
      for (; changed != 0; changed &= changed - 1) {
        const int bit = std::countr_zero(changed);
        view.ShowCell(x, (64 * word) + bit, CellOfBits(a, b, bit));
      }
    }
  }
  // The loop writes only the cells' own words; the seams' copies must follow before the next
  // generation reads neighbours across the edges.
  FillSeams(layout, planes.CurrentA, planes.CurrentB);
  return planes.ChangedCount;
}

int CommitUnwatched(Land& land) { return CommitPlanes(land.Planes); }
