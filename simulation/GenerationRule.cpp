#include "GenerationRule.h"

#include <algorithm>
#include <cstdint>

#include "PlaneGeneration.h"

namespace {

// An index at most one step off a side of `size` cells, back on it.
int Wrapped(int index, int size) {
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
  static const VectorWidth widest = WidestVectors();
  return ComputeNextGeneration(land, random, widest);
}

GenerationResult ComputeNextGeneration(Land& land, RandomSource& random,
                                       VectorWidth width) {
  const PlaneRule rule{
      std::clamp(land.Rule.ASurvivesWith, 0, MostRuleThreshold),
      std::clamp(land.Rule.BDiesWith, 0, MostRuleThreshold),
      std::clamp(land.BirthThreshold, 0, BirthChances)};
  const GenerationResult tally =
      ComputeNextPlanes(land.Planes, rule, random, width);
  land.PopulationA += tally.BornA - tally.DiedA;
  land.PopulationB += tally.BornB - tally.DiedB;
  return tally;
}

int CommitGeneration(Land& land, LandView& view) {
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  LandPlanes& planes = land.Planes;
  const PlaneLayout& layout = planes.Layout;
  ForEachPlaneCell(layout, planes.Changed, [&](int x, int y) {
    const CellState state = PlaneCell(layout, planes.NextA, planes.NextB, x, y);
    // Into the column itself; the seams follow once the column is done.
    const int at = layout.Index(x, y / 64);
    const std::uint64_t bit = std::uint64_t{1} << (y % 64);
    planes.CurrentA[at] ^= bit & (planes.CurrentA[at] ^ planes.NextA[at]);
    planes.CurrentB[at] ^= bit & (planes.CurrentB[at] ^ planes.NextB[at]);
    view.ShowCell(x, y, state);
  });
  FillSeams(layout, planes.CurrentA, planes.CurrentB);
  return planes.ChangedCount;
}

int CommitUnwatched(Land& land) { return CommitPlanes(land.Planes); }
