/*
 * Runs one generation in two steps: the compute step has the plane passes fill the next layer and
 * mark the changed cells, then a commit brings the current layer up to date. The commits rely on
 * what the compute step left in the land, so it must come first. A watched commit walks the marks
 * and reports each cell; an unwatched one copies the layer whole.
 */
#include "GenerationRule.h"

#include <algorithm>
#include <bit>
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
      // On a side of one or two cells both steps wrap to the same place, so a cell can count more
      // than once.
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
      ComputeNextOnBytes(land.Planes, rule, land.Current.data(),
                         land.Next.data(), land.Changed.data(), random, width);
  // The counters move here, so until the commit they are ahead of the current layer: 10 people
  // with 3 born and 1 dead are 12 already.
  land.PopulationA += tally.BornA - tally.DiedA;
  land.PopulationB += tally.BornB - tally.DiedB;
  return tally;
}

int CommitGeneration(Land& land, LandView& view) {
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  int copied = 0;
  const int height = land.Height();
  // The column of the cells reported, and the index of its first cell.
  int x = 0;
  int column = 0;
  for (int word = 0; word < static_cast<int>(land.Changed.size()); ++word) {
    for (std::uint64_t bits = land.Changed[word]; bits != 0; bits &= bits - 1) {
      const int i = 64 * word + std::countr_zero(bits);
      // Marks come in ascending order, so the column only moves forward and no division is needed.
      // It is a loop because whole columns may be unchanged. With height 50, bit 5 of word 1 is
      // index 69, which gives x = 1 and y = 19.
      while (i >= column + height) {
        ++x;
        column += height;
      }
      land.Current[i] = land.Next[i];
      ++copied;
      view.ShowCell(x, i - column, static_cast<CellState>(land.Current[i]));
    }
  }
  return copied;
}

int CommitUnwatched(Land& land) {
  land.Current = land.Next;
  return land.Planes.ChangedCount;
}
