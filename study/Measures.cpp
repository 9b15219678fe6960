#include "Measures.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

// One column of the land (x fixed, y = bit), as a bit per cell for each
// group.
__extension__ typedef unsigned __int128
    ColumnBits;  // NOLINT(modernize-use-using)
constexpr ColumnBits ColumnMask = (ColumnBits{1} << LandSize) - 1;

// Bit y of the result is bit y + 1 of `bits`, wrapping at the land's edge:
// the cells south of each.
constexpr ColumnBits South(ColumnBits bits) {
  return (bits >> 1) | ((bits & 1) << (LandSize - 1));
}
// Bit y of the result is bit y - 1 of `bits`: the cells north of each.
constexpr ColumnBits North(ColumnBits bits) {
  return ((bits << 1) & ColumnMask) | (bits >> (LandSize - 1));
}

// The cells of column x that hold `state`. Sixteen cells a load: six loads
// cover y 0..95, and a seventh, ending at the column's end, its last four,
// so that no load reaches past the land.
ColumnBits ColumnOf(const Land& land, int x, std::uint8_t state) {
  static_assert(LandSize == 100, "the loads below cover a 100-cell column");
  const std::uint8_t* column = land.Current.data() + CellIndex(x, 0);
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(state));
  const auto bitsAt = [&](int y) {
    const __m128i cells =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + y));
    return static_cast<ColumnBits>(static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(cells, wanted))));
  };
  ColumnBits bits = 0;
  for (int y = 0; y < 96; y += 16) {
    bits |= bitsAt(y) << y;
  }
  bits |= (bitsAt(LandSize - 16) >> 12) << 96;
  return bits;
}

int Popcount(ColumnBits bits) {
  return std::popcount(static_cast<std::uint64_t>(bits)) +
         std::popcount(static_cast<std::uint64_t>(bits >> 64));
}

struct Columns {
  std::array<ColumnBits, LandSize> A;
  std::array<ColumnBits, LandSize> B;
};

}  // namespace

// Built for processors with popcnt too, where it counts in one instruction.
__attribute__((target_clones("popcnt", "default"))) PairCounts CountPairs(
    const Land& land) {
  Columns columns{};
  for (int x = 0; x < LandSize; ++x) {
    columns.A[x] =
        ColumnOf(land, x, static_cast<std::uint8_t>(CellState::GroupA));
    columns.B[x] =
        ColumnOf(land, x, static_cast<std::uint8_t>(CellState::GroupB));
  }
  PairCounts pairs;
  std::int32_t peopleA = 0;
  std::int32_t peopleB = 0;
  for (int x = 0; x < LandSize; ++x) {
    const ColumnBits a = columns.A[x];
    const ColumnBits b = columns.B[x];
    const ColumnBits eastA = columns.A[(x + 1) % LandSize];
    const ColumnBits eastB = columns.B[(x + 1) % LandSize];
    peopleA += Popcount(a);
    peopleB += Popcount(b);
    // Each cell's partners: south, east, south-east and north-east.
    for (const auto& [otherA, otherB] :
         {std::pair{South(a), South(b)}, std::pair{eastA, eastB},
          std::pair{South(eastA), South(eastB)},
          std::pair{North(eastA), North(eastB)}}) {
      pairs.AA += Popcount(a & otherA);
      pairs.BB += Popcount(b & otherB);
      // The groups are apart, so the two ways round never share a bit.
      pairs.AB += Popcount((a & otherB) | (b & otherA));
    }
  }
  // Every person is in eight pairs, each counted from both ends where its
  // partner is of its own group.
  pairs.AE = 8 * peopleA - 2 * pairs.AA - pairs.AB;
  pairs.BE = 8 * peopleB - 2 * pairs.BB - pairs.AB;
  pairs.EE =
      NeighbourPairs - pairs.AA - pairs.BB - pairs.AB - pairs.AE - pairs.BE;
  return pairs;
}

namespace {

// The clusters of one group: a union-find over its people, each joined to
// its partners of the same group.
struct GroupClusters {
  std::int32_t Count = 0;
  std::int32_t Largest = 0;
};

GroupClusters ClustersOf(const Land& land, CellState group) {
  const auto wanted = static_cast<std::uint8_t>(group);
  std::array<std::int16_t, CellCount> parent{};
  std::iota(parent.begin(), parent.end(), std::int16_t{0});
  const auto root = [&](int cell) {
    while (parent[cell] != cell) {
      parent[cell] = parent[parent[cell]];
      cell = parent[cell];
    }
    return cell;
  };
  for (int x = 0; x < LandSize; ++x) {
    const int east = (x + 1) % LandSize;
    for (int y = 0; y < LandSize; ++y) {
      const int cell = CellIndex(x, y);
      if (land.Current[cell] != wanted) {
        continue;
      }
      const int south = (y + 1) % LandSize;
      const int north = (y + LandSize - 1) % LandSize;
      for (const int other : {CellIndex(x, south), CellIndex(east, y),
                              CellIndex(east, south), CellIndex(east, north)}) {
        if (land.Current[other] == wanted) {
          const int from = root(cell);
          const int to = root(other);
          if (from != to) {
            parent[std::max(from, to)] =
                static_cast<std::int16_t>(std::min(from, to));
          }
        }
      }
    }
  }
  std::array<std::int16_t, CellCount> size{};
  GroupClusters clusters;
  for (int cell = 0; cell < CellCount; ++cell) {
    if (land.Current[cell] == wanted) {
      const int top = root(cell);
      clusters.Count += top == cell ? 1 : 0;
      size[top] = static_cast<std::int16_t>(size[top] + 1);
      clusters.Largest = std::max<std::int32_t>(clusters.Largest, size[top]);
    }
  }
  return clusters;
}

}  // namespace

ClusterCounts CountClusters(const Land& land) {
  const GroupClusters a = ClustersOf(land, CellState::GroupA);
  const GroupClusters b = ClustersOf(land, CellState::GroupB);
  return {.ClustersA = a.Count,
          .LargestA = a.Largest,
          .ClustersB = b.Count,
          .LargestB = b.Largest};
}

void Persistence::Add(const Land& land) {
  for (int word = 0; word < ChangeWords; ++word) {
    changed_[word] |= land.Changed[word];
  }
}

std::int32_t Persistence::Unchanged() const {
  std::int32_t changed = 0;
  for (const std::uint64_t word : changed_) {
    changed += std::popcount(word);
  }
  return CellCount - changed;
}
