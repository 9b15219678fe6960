#include "GenerationRule.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "DrawPasses.h"
#include "PlainRule.h"
#include "RulePasses.h"

namespace {

using rule_passes::Workspace;

// One generation on the vectors of `Width`, the draws included.
template <typename Width>
[[gnu::always_inline]] inline GenerationResult Generation(
    Land& land, RandomSource& random) {
  // Left uninitialised: every byte is written before it is read.
  Workspace work;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  rule_passes::SumBlocks(land.Current.data(), work);
  GenerationResult tally = rule_passes::Decide<Width>(land, work);
  if (land.BirthThreshold >= BirthChances) {
    // Every birth succeeds: its draw only moves the source on.
    tally.Draws = tally.BornA + tally.BornB;
    SkipRandom(random, static_cast<std::uint32_t>(tally.Draws));
  } else {
    rule_passes::DrawForBirths<Width>(land, work, random, tally);
  }
  return tally;
}

GenerationResult BaselineGeneration(Land& land, RandomSource& random) {
  return Generation<rule_passes::BaselineWidth>(land, random);
}

[[TOLVANE_AVX2, gnu::flatten]] GenerationResult Avx2Generation(
    Land& land, RandomSource& random) {
  return Generation<rule_passes::Avx2Width>(land, random);
}

[[TOLVANE_AVX512, gnu::flatten]] GenerationResult Avx512Generation(
    Land& land, RandomSource& random) {
  return Generation<rule_passes::Avx512Width>(land, random);
}

// Calls visit(word, bit) for each bit set in `words`, in scan order: the
// cell is word * 64 + bit.
template <typename Visit>
void ForEachCell(const std::vector<std::uint64_t>& words, Visit visit) {
  for (int word = 0; word < static_cast<int>(words.size()); ++word) {
    for (std::uint64_t bits = words[word]; bits != 0; bits &= bits - 1) {
      visit(word, std::countr_zero(bits));
    }
  }
}

[[gnu::always_inline]] inline int ChangedCells(const Land& land) {
  int changed = 0;
  for (const std::uint64_t word : land.Changed) {
    changed += std::popcount(word);
  }
  return changed;
}

int BaselineChangedCells(const Land& land) { return ChangedCells(land); }

// For processors that count bits in one instruction, as every one with the
// wider vectors does; the baseline calls a library function.
[[gnu::target("popcnt")]] int PopcntChangedCells(const Land& land) {
  return ChangedCells(land);
}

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
  GenerationResult tally;
  if (land.Shape() != LandShape{}) {
    tally = PlainGeneration(land, random);
  } else {
    switch (width) {
      case VectorWidth::Baseline:
        tally = BaselineGeneration(land, random);
        break;
      case VectorWidth::Avx2:
        tally = Avx2Generation(land, random);
        break;
      case VectorWidth::Avx512:
        tally = Avx512Generation(land, random);
        break;
    }
  }
  land.PopulationA += tally.BornA - tally.DiedA;
  land.PopulationB += tally.BornB - tally.DiedB;
  return tally;
}

int CommitGeneration(Land& land, LandView& view) {
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  int copied = 0;
  const int height = land.Height();
  ForEachCell(land.Changed, [&](int word, int bit) {
    const int i = 64 * word + bit;
    land.Current[i] = land.Next[i];
    ++copied;
    view.ShowCell(i / height, i % height,
                  static_cast<CellState>(land.Current[i]));
  });
  return copied;
}

int CommitUnwatched(Land& land) {
  static const bool popcnt = __builtin_cpu_supports("popcnt");
  land.Current = land.Next;
  return popcnt ? PopcntChangedCells(land) : BaselineChangedCells(land);
}
