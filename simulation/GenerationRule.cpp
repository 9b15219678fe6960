#include "GenerationRule.h"

#include <bit>
#include <cstdint>

#include "RulePasses.h"

namespace {

using rule_passes::Byte;
using rule_passes::Workspace;

[[gnu::target("avx2"), gnu::flatten]] GenerationResult WidePasses(
    Land& land, Workspace& work) {
  rule_passes::SumBlocks(land.Current, work);
  return rule_passes::Decide<rule_passes::WideWidth>(land, work);
}

GenerationResult BaselinePasses(Land& land, Workspace& work) {
  rule_passes::SumBlocks(land.Current, work);
  return rule_passes::Decide<rule_passes::BaselineWidth>(land, work);
}

// Calls visit(word, bit) for each bit set in `words`, in scan order: the
// cell is word * 64 + bit.
template <typename Visit>
void ForEachCell(const std::uint64_t* words, Visit visit) {
  for (int word = 0; word < ChangeWords; ++word) {
    for (std::uint64_t bits = words[word]; bits != 0; bits &= bits - 1) {
      visit(word, std::countr_zero(bits));
    }
  }
}

// One draw per assumed birth, in scan order; cancels those that fail. A
// failed birth is applied without a branch (half the draws can fail): its
// cell emptied, its change bit gathered in a register and cleared once its
// word is done, and the generator's state kept in a register, as the cells
// are bytes that may alias anything in memory. The generator's own step is
// then the only chain from one draw to the next.
[[gnu::always_inline]] inline void DrawForBirths(Land& land,
                                                 const Workspace& work,
                                                 RandomSource& random,
                                                 GenerationResult& tally) {
  const std::int32_t threshold = land.BirthThreshold;
  RandomSource source = random;
  Byte* next = land.Next.data();
  std::int32_t failedA = 0;
  std::int32_t failedB = 0;
  std::int32_t draws = 0;
  for (int word = 0; word < ChangeWords; ++word) {
    std::uint64_t cancelled = 0;
    for (std::uint64_t bits = work.Births[word]; bits != 0; bits &= bits - 1) {
      const int bit = std::countr_zero(bits);
      const auto failed =
          static_cast<Byte>(RandomBelow(source, BirthChances) >= threshold);
      Byte& cell = next[64 * word + bit];
      failedA += failed & static_cast<Byte>(cell == rule_passes::GroupACell);
      failedB += failed & static_cast<Byte>(cell == rule_passes::GroupBCell);
      cell = static_cast<Byte>(cell & (failed - 1U));
      cancelled |= std::uint64_t{failed} << bit;
      ++draws;
    }
    land.Changed[word] &= ~cancelled;
  }
  random = source;
  tally.Draws += draws;
  tally.BornA -= failedA;
  tally.BornB -= failedB;
}

// The draws and the count of changes, compiled twice: for every x86-64
// processor, and for those with the wide vectors, which all count bits in
// one instruction where the baseline calls a library function.
void BaselineDraws(Land& land, const Workspace& work, RandomSource& random,
                   GenerationResult& tally) {
  DrawForBirths(land, work, random, tally);
}

[[gnu::target("popcnt")]] void WideDraws(Land& land, const Workspace& work,
                                         RandomSource& random,
                                         GenerationResult& tally) {
  DrawForBirths(land, work, random, tally);
}

[[gnu::always_inline]] inline int ChangedCells(const Land& land) {
  int changed = 0;
  for (const std::uint64_t word : land.Changed) {
    changed += std::popcount(word);
  }
  return changed;
}

int BaselineChangedCells(const Land& land) { return ChangedCells(land); }

[[gnu::target("popcnt")]] int WideChangedCells(const Land& land) {
  return ChangedCells(land);
}

}  // namespace

NeighbourCounts CountNeighbours(const Land& land, int x, int y) {
  NeighbourCounts counts;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) {
        continue;
      }
      const int c = (x + dx + LandSize) % LandSize;
      const int r = (y + dy + LandSize) % LandSize;
      const CellState state = CurrentCell(land, c, r);
      counts.GroupA += static_cast<int>(state == CellState::GroupA);
      counts.GroupB += static_cast<int>(state == CellState::GroupB);
    }
  }
  return counts;
}

VectorWidth WidestVectors() {
  return __builtin_cpu_supports("avx2") ? VectorWidth::Wide
                                        : VectorWidth::Baseline;
}

GenerationResult ComputeNextGeneration(Land& land, RandomSource& random) {
  static const VectorWidth widest = WidestVectors();
  return ComputeNextGeneration(land, random, widest);
}

GenerationResult ComputeNextGeneration(Land& land, RandomSource& random,
                                       VectorWidth width) {
  // Left uninitialised: every byte is written before it is read.
  Workspace work;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  GenerationResult tally = width == VectorWidth::Wide
                               ? WidePasses(land, work)
                               : BaselinePasses(land, work);
  if (land.BirthThreshold >= BirthChances) {
    // Every birth succeeds: its draw only moves the source on.
    tally.Draws = tally.BornA + tally.BornB;
    SkipRandom(random, static_cast<std::uint32_t>(tally.Draws));
  } else if (width == VectorWidth::Wide) {
    WideDraws(land, work, random, tally);
  } else {
    BaselineDraws(land, work, random, tally);
  }
  land.PopulationA += tally.BornA - tally.DiedA;
  land.PopulationB += tally.BornB - tally.DiedB;
  return tally;
}

int CommitGeneration(Land& land, LandView& view) {
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  int copied = 0;
  ForEachCell(land.Changed.data(), [&](int word, int bit) {
    const int i = 64 * word + bit;
    land.Current[i] = land.Next[i];
    ++copied;
    view.ShowCell(i / LandSize, i % LandSize,
                  static_cast<CellState>(land.Current[i]));
  });
  return copied;
}

int CommitUnwatched(Land& land) {
  static const bool wide = WidestVectors() == VectorWidth::Wide;
  land.Current = land.Next;
  return wide ? WideChangedCells(land) : BaselineChangedCells(land);
}
