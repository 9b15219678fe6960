#include "GenerationRule.h"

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

void SumRows(const Land::Layer& current, Workspace& work) {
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
void DecideAssumingBirths(const Land::Layer& current, const Workspace& work,
                          Land::Layer& next) {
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
// only dies, and only empty land is born on), so a cell whose value rose was
// a birth into its new state and one whose value fell was a death out of
// its old one.
GenerationResult TallyChanges(const Land::Layer& current,
                              const Land::Layer& next) {
  constexpr int Block = 250;
  static_assert(Block < 256 && CellCount % Block == 0);
  GenerationResult tally;
  for (int start = 0; start < CellCount; start += Block) {
    Byte bornA = 0;
    Byte bornB = 0;
    Byte diedA = 0;
    Byte diedB = 0;
    for (int i = start; i < start + Block; ++i) {
      const Byte was = current[i];
      const Byte now = next[i];
      bornA += static_cast<Byte>(was < now && now == GroupACell);
      bornB += static_cast<Byte>(was < now && now == GroupBCell);
      diedA += static_cast<Byte>(was > now && was == GroupACell);
      diedB += static_cast<Byte>(was > now && was == GroupBCell);
    }
    tally.BornA += bornA;
    tally.BornB += bornB;
    tally.DiedA += diedA;
    tally.DiedB += diedB;
  }
  return tally;
}

// Cell values are 0..2, so a byte of a word is non-zero exactly when one of
// its two low bits is set.
constexpr std::uint64_t LowBits = 0x0101010101010101ULL;

std::uint64_t NonZeroBytes(std::uint64_t word) {
  return (word | (word >> 1)) & LowBits;
}

// Bit k set when byte k of `flags` (each 0 or 1) is 1.
std::uint64_t GatherFlags(std::uint64_t flags) {
  // Moves bit 0 of byte k to bit 56 + k; no two products overlap.
  return (flags * 0x0102040810204080ULL) >> 56;
}

// Bit k set when `pick(current, next)` flags cell start + k, for k < count
// (count <= 64, a multiple of 8). `pick` takes eight cells of each layer as a
// word and returns a flag byte per cell.
template <typename Pick>
std::uint64_t PickCells(const Land& land, int start, int count, Pick pick) {
  static_assert(std::endian::native == std::endian::little,
                "byte k of a loaded word is cell start + k");
  std::uint64_t picked = 0;
  for (int offset = 0; offset < count; offset += 8) {
    std::uint64_t current = 0;
    std::uint64_t next = 0;
    std::memcpy(&current, &land.Current[start + offset], 8);
    std::memcpy(&next, &land.Next[start + offset], 8);
    picked |= GatherFlags(pick(current, next)) << offset;
  }
  return picked;
}

// Calls visit(i) for every picked cell i, in scan order.
template <typename Pick, typename Visit>
void ForPickedCells(const Land& land, Pick pick, Visit visit) {
  static_assert(CellCount % 8 == 0);
  for (int start = 0; start < CellCount; start += 64) {
    std::uint64_t picked =
        PickCells(land, start, std::min(64, CellCount - start), pick);
    for (; picked != 0; picked &= picked - 1) {
      visit(start + std::countr_zero(picked));
    }
  }
}

std::uint64_t AssumedBirths(std::uint64_t current, std::uint64_t next) {
  return NonZeroBytes(next) & ~NonZeroBytes(current) & LowBits;
}

std::uint64_t Changes(std::uint64_t current, std::uint64_t next) {
  return NonZeroBytes(current ^ next);
}

// One draw per assumed birth, in scan order; cancels those that fail.
void DrawForBirths(Land& land, RandomSource& random, GenerationResult& tally) {
  const std::int32_t threshold = land.BirthThreshold;
  ForPickedCells(land, AssumedBirths, [&](int i) {
    ++tally.Draws;
    if (RandomBelow(random, BirthChances) >= threshold) {
      Byte& cell = land.Next[i];
      tally.BornA -= static_cast<std::int32_t>(cell == GroupACell);
      tally.BornB -= static_cast<std::int32_t>(cell == GroupBCell);
      cell = EmptyCell;
    }
  });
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
