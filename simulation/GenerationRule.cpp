#include "GenerationRule.h"

#include <emmintrin.h>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

using Byte = std::uint8_t;

constexpr Byte EmptyCell = static_cast<Byte>(CellState::Empty);
constexpr Byte GroupACell = static_cast<Byte>(CellState::GroupA);
constexpr Byte GroupBCell = static_cast<Byte>(CellState::GroupB);
constexpr int GroupBShift = 4;
constexpr Byte GroupAMask = (1U << GroupBShift) - 1;

static_assert(9 * (1 << GroupBShift) < 256,
              "a 3x3 block of weights must fit in a byte");
static_assert(EmptyCell == 0 && (GroupACell & GroupBCell) == 0,
              "a cell's bits say which group it holds");

// Every pass runs over whole layers in scan order, so that the compiler can
// vectorize it. A cell's neighbour sum is the sum of the 3x3 weights around
// it minus its own; column x +- 1 is CellIndex +- LandSize and row y +- 1 is
// CellIndex +- 1, except at the top and bottom rows, which are redone apart.
struct Workspace {
  // Weights of columns -1..LandSize (wrapped), column c at (c + 1) * LandSize:
  // A = 1 and B = 16, so that one byte sum holds both groups' counts.
  alignas(64) Byte Weights[(LandSize + 2) * LandSize];
  // RowSums[1 + CellIndex(x, y)]: the weights of (x - 1..x + 1, y), with a
  // spare byte at either end.
  alignas(64) Byte RowSums[CellCount + 2];
};

Byte Weight(Byte state) {
  return static_cast<Byte>((state & 1U) | ((state & 2U) << (GroupBShift - 1)));
}

Byte Decide(Byte state, Byte sum) {
  const Byte groupA = sum & GroupAMask;
  const Byte groupB = sum >> GroupBShift;
  const Byte born = groupA > groupB   ? GroupACell
                    : groupB > groupA ? GroupBCell
                                      : EmptyCell;
  const Byte fromA = groupB >= GroupASurvivesWithB ? GroupACell : EmptyCell;
  const Byte fromB = groupA >= GroupBDiesWithA ? EmptyCell : GroupBCell;
  return state == EmptyCell ? born : state == GroupACell ? fromA : fromB;
}

[[gnu::target_clones("avx2", "default")]] void SumRows(
    const Land::Layer& current, Workspace& work) {
  Byte* weights = work.Weights;
  for (int i = 0; i < CellCount; ++i) {
    weights[LandSize + i] = Weight(current[i]);
  }
  std::memcpy(weights, weights + CellCount, LandSize);
  std::memcpy(weights + CellCount + LandSize, weights + LandSize, LandSize);

  Byte* rows = work.RowSums;
  rows[0] = 0;
  rows[CellCount + 1] = 0;
  for (int i = 0; i < CellCount; ++i) {
    rows[1 + i] = static_cast<Byte>(weights[i] + weights[i + LandSize] +
                                    weights[i + 2 * LandSize]);
  }
}

// Fills the next layer as if every birth succeeds.
[[gnu::target_clones("avx2", "default")]] void DecideAssumingBirths(
    const Land::Layer& current, const Workspace& work, Land::Layer& next) {
  const Byte* rows = work.RowSums;
  const Byte* own = work.Weights + LandSize;
  for (int i = 0; i < CellCount; ++i) {
    next[i] = Decide(current[i], static_cast<Byte>(rows[i] + rows[i + 1] +
                                                   rows[i + 2] - own[i]));
  }
  constexpr int Last = LandSize - 1;
  for (int x = 0; x < LandSize; ++x) {
    const int top = CellIndex(x, 0);
    const int bottom = CellIndex(x, Last);
    const Byte* column = rows + 1 + top;
    next[top] = Decide(
        current[top],
        static_cast<Byte>(column[Last] + column[0] + column[1] - own[top]));
    next[bottom] = Decide(current[bottom],
                          static_cast<Byte>(column[Last - 1] + column[Last] +
                                            column[0] - own[bottom]));
  }
}

// Counts in byte counters, block by block, so that the loop vectorizes. The
// rule never turns a person straight into one of the other group (a person
// only dies, and only empty land is born on), so the bits that a cell gained
// are a birth into its new state and the bits it lost a death out of its old
// one. A counter sums the gained (or lost) values, 1 for A and 2 for B,
// beside one that counts the A alone.
[[gnu::target_clones("avx2", "default")]] GenerationResult TallyChanges(
    const Land::Layer& current, const Land::Layer& next) {
  constexpr int Block = 125;
  static_assert(2 * Block < 256 && CellCount % Block == 0);
  GenerationResult tally;
  for (int start = 0; start < CellCount; start += Block) {
    Byte bornA = 0;
    Byte bornValues = 0;
    Byte diedA = 0;
    Byte diedValues = 0;
    for (int i = start; i < start + Block; ++i) {
      const auto gained = static_cast<Byte>(next[i] & ~current[i]);
      const auto lost = static_cast<Byte>(current[i] & ~next[i]);
      bornA += static_cast<Byte>(gained & GroupACell);
      bornValues += gained;
      diedA += static_cast<Byte>(lost & GroupACell);
      diedValues += lost;
    }
    tally.BornA += bornA;
    tally.BornB += (bornValues - bornA) / GroupBCell;
    tally.DiedA += diedA;
    tally.DiedB += (diedValues - diedA) / GroupBCell;
  }
  return tally;
}

// Bit k set when `pick(current, next)` flags cell start + k, for k < count
// (count <= 64, a multiple of 16). `pick` takes sixteen cells of each layer
// and returns a flag bit per cell.
template <typename Pick>
std::uint64_t PickCells(const Land& land, int start, int count, Pick pick) {
  std::uint64_t picked = 0;
  for (int offset = 0; offset < count; offset += 16) {
    const __m128i current = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(&land.Current[start + offset]));
    const __m128i next = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(&land.Next[start + offset]));
    picked |= static_cast<std::uint64_t>(pick(current, next)) << offset;
  }
  return picked;
}

// Calls visit(i) for every picked cell i, in scan order.
template <typename Pick, typename Visit>
void ForPickedCells(const Land& land, Pick pick, Visit visit) {
  static_assert(CellCount % 16 == 0);
  for (int start = 0; start < CellCount; start += 64) {
    std::uint64_t picked =
        PickCells(land, start, std::min(64, CellCount - start), pick);
    for (; picked != 0; picked &= picked - 1) {
      visit(start + std::countr_zero(picked));
    }
  }
}

unsigned EmptyCells(__m128i cells) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(cells, _mm_setzero_si128())));
}

unsigned AssumedBirths(__m128i current, __m128i next) {
  return EmptyCells(current) & ~EmptyCells(next);
}

unsigned Changes(__m128i current, __m128i next) {
  return ~static_cast<unsigned>(
             _mm_movemask_epi8(_mm_cmpeq_epi8(current, next))) &
         0xFFFFU;
}

// One draw per assumed birth, in scan order; cancels those that fail. Half
// the draws can fail, so the outcome is applied without a branch.
void DrawForBirths(Land& land, RandomSource& random, GenerationResult& tally) {
  const std::int32_t threshold = land.BirthThreshold;
  std::int32_t failedA = 0;
  std::int32_t failedB = 0;
  ForPickedCells(land, AssumedBirths, [&](int i) {
    const auto failed =
        static_cast<Byte>(RandomBelow(random, BirthChances) >= threshold);
    Byte& cell = land.Next[i];
    failedA += failed & static_cast<Byte>(cell == GroupACell);
    failedB += failed & static_cast<Byte>(cell == GroupBCell);
    cell = static_cast<Byte>(cell & (failed - 1U));
    ++tally.Draws;
  });
  tally.BornA -= failedA;
  tally.BornB -= failedB;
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

GenerationResult ComputeNextGeneration(Land& land, RandomSource& random) {
  // Left uninitialised: every byte is written before it is read.
  Workspace work;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  SumRows(land.Current, work);
  DecideAssumingBirths(land.Current, work, land.Next);
  GenerationResult tally = TallyChanges(land.Current, land.Next);
  if (land.BirthThreshold >= BirthChances) {
    // Every birth succeeds: its draw only moves the source on.
    tally.Draws = tally.BornA + tally.BornB;
    SkipRandom(random, static_cast<std::uint32_t>(tally.Draws));
  } else {
    DrawForBirths(land, random, tally);
  }
  land.PopulationA += tally.BornA - tally.DiedA;
  land.PopulationB += tally.BornB - tally.DiedB;
  return tally;
}

int CommitGeneration(Land& land, LandView& view) {
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  int copied = 0;
  ForPickedCells(land, Changes, [&](int i) {
    land.Current[i] = land.Next[i];
    ++copied;
    view.ShowCell(i / LandSize, i % LandSize,
                  static_cast<CellState>(land.Current[i]));
  });
  return copied;
}
