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
// vectorize it, with a clone for wider vectors chosen at run time. A cell's
// neighbour sum is the sum of the 3x3 weights around it minus its own; column
// x +- 1 is CellIndex +- LandSize and row y +- 1 is CellIndex +- 1, except
// at the top and bottom rows, whose sums are redone apart.
struct Workspace {
  // Weights of columns -1..LandSize (wrapped), column c at (c + 1) * LandSize:
  // A = 1 and B = 16, so that one byte sum holds both groups' counts.
  alignas(64) Byte Weights[(LandSize + 2) * LandSize];
  // RowSums[1 + CellIndex(x, y)]: the weights of (x - 1..x + 1, y), with a
  // spare byte at either end.
  alignas(64) Byte RowSums[CellCount + 2];
  // BlockSums[CellIndex(x, y)]: the weights of the 3x3 block around (x, y).
  alignas(64) Byte BlockSums[CellCount];
};

Byte Weight(Byte state) {
  return static_cast<Byte>((state & 1U) | ((state & 2U) << (GroupBShift - 1)));
}

[[gnu::target_clones("avx2", "default")]] void SumBlocks(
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

  Byte* blocks = work.BlockSums;
  for (int i = 0; i < CellCount; ++i) {
    blocks[i] = static_cast<Byte>(rows[i] + rows[i + 1] + rows[i + 2]);
  }
  constexpr int Last = LandSize - 1;
  for (int x = 0; x < LandSize; ++x) {
    const Byte* column = rows + 1 + CellIndex(x, 0);
    blocks[CellIndex(x, 0)] =
        static_cast<Byte>(column[Last] + column[0] + column[1]);
    blocks[CellIndex(x, Last)] =
        static_cast<Byte>(column[Last - 1] + column[Last] + column[0]);
  }
}

// Thirty-two cells at a time, as GCC's vector extension: one machine vector
// in the wide clone, two in the baseline one. Comparisons give -1 or 0 per
// lane. Every value compared is below 128, so signed lanes do.
using Lanes = signed char __attribute__((vector_size(32)));
constexpr int LaneCount = sizeof(Lanes);

[[gnu::always_inline]] inline Lanes LoadLanes(const Byte* from) {
  Lanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

[[gnu::always_inline]] inline Lanes Same(int value) {
  return Lanes{} + static_cast<signed char>(value);
}

// The next state of each lane's cell from its state and its neighbour sum:
//   Empty:  strict majority of A (B) -> A (B), as if the birth succeeds;
//           a tie stays Empty.
//   GroupA: survives with GroupASurvivesWithB or more B neighbours.
//   GroupB: dies with GroupBDiesWithA or more A neighbours.
[[gnu::always_inline]] inline Lanes DecideLanes(Lanes state, Lanes sum) {
  const Lanes groupA = sum & Same(GroupAMask);
  const Lanes groupB = (sum >> GroupBShift) & Same(GroupAMask);
  const Lanes born = ((groupA > groupB) & Same(GroupACell)) |
                     ((groupB > groupA) & Same(GroupBCell));
  const Lanes fromA = (groupB >= Same(GroupASurvivesWithB)) & Same(GroupACell);
  const Lanes fromB = (groupA < Same(GroupBDiesWithA)) & Same(GroupBCell);
  const Lanes empty = state == Same(EmptyCell);
  const Lanes groupACell = state == Same(GroupACell);
  return (empty & born) | (groupACell & fromA) |
         (~(empty | groupACell) & fromB);
}

// Births and deaths counted in byte lanes, each lane summing the bits its
// cells gained (or lost): the rule never turns a person straight into one of
// the other group (a person only dies, and only empty land is born on), so
// the bits that a cell gained are a birth into its new state and the bits it
// lost a death out of its old one. A and B have a bit each, so a lane of all
// the bits gained, beside a lane of the A bits alone, counts both groups.
struct TallyLanes {
  Lanes BornA{};
  Lanes Born{};
  Lanes DiedA{};
  Lanes Died{};

  // Lanes count to at most GroupBCell per step, so to 127 steps.
  static constexpr int MaxSteps = 127 / GroupBCell;

  [[gnu::always_inline]] void Count(Lanes was, Lanes now) {
    const Lanes gained = now & ~was;
    const Lanes lost = was & ~now;
    BornA += gained & Same(GroupACell);
    Born += gained;
    DiedA += lost & Same(GroupACell);
    Died += lost;
  }

  void AddTo(GenerationResult& tally) {
    for (int lane = 0; lane < LaneCount; ++lane) {
      tally.BornA += BornA[lane];
      tally.BornB += (Born[lane] - BornA[lane]) / GroupBCell;
      tally.DiedA += DiedA[lane];
      tally.DiedB += (Died[lane] - DiedA[lane]) / GroupBCell;
    }
    *this = {};
  }
};

// Fills the next layer as if every birth succeeds, and counts the births and
// deaths.
[[gnu::target_clones("avx2", "default")]] GenerationResult DecideAssumingBirths(
    const Land::Layer& current, const Workspace& work, Land::Layer& next) {
  static_assert(CellCount % (LaneCount / 2) == 0);
  const Byte* blocks = work.BlockSums;
  const Byte* own = work.Weights + LandSize;
  GenerationResult tally;
  TallyLanes lanes;
  int steps = 0;
  // The last step may start half a vector early; lanes it has done already
  // are decided again the same and left out of the count.
  for (int start = 0; start < CellCount; start += LaneCount) {
    const int at = std::min(start, CellCount - LaneCount);
    const Lanes was = LoadLanes(&current[at]);
    const Lanes now =
        DecideLanes(was, LoadLanes(&blocks[at]) - LoadLanes(&own[at]));
    std::memcpy(&next[at], &now, sizeof now);
    Lanes counted = now;
    if (at != start) {
      for (int lane = 0; lane < start - at; ++lane) {
        counted[lane] = was[lane];
      }
    }
    lanes.Count(was, counted);
    if (++steps == TallyLanes::MaxSteps) {
      lanes.AddTo(tally);
      steps = 0;
    }
  }
  lanes.AddTo(tally);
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
  SumBlocks(land.Current, work);
  GenerationResult tally = DecideAssumingBirths(land.Current, work, land.Next);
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
