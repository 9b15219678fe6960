#include "Measures.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <numeric>

// The vector functions below pass vectors only among themselves, all built
// for the same processors.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

constexpr int ChangeWords = ChangeWordsOf(LandShape{});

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

int Popcount(ColumnBits bits) {
  return std::popcount(static_cast<std::uint64_t>(bits)) +
         std::popcount(static_cast<std::uint64_t>(bits >> 64));
}

// Each group's columns, and column 0 again after the last, so that every
// column's east neighbour follows it.
struct Columns {
  std::array<ColumnBits, LandSize + 1> A;
  std::array<ColumnBits, LandSize + 1> B;
};

static_assert(LandSize == 100, "the loads below cover 100-cell columns");
constexpr auto GroupA = static_cast<char>(CellState::GroupA);
constexpr auto GroupB = static_cast<char>(CellState::GroupB);

// Sixteen cells a load: six loads cover y 0..95 of a column, and a seventh,
// ending at the column's end, its last four, so that no load reaches past
// the land.
void BaselineColumns(const Land& land, Columns& columns) {
  const __m128i a = _mm_set1_epi8(GroupA);
  const __m128i b = _mm_set1_epi8(GroupB);
  for (int x = 0; x < LandSize; ++x) {
    const std::uint8_t* column = land.Current.data() + CellIndex(land, x, 0);
    std::array<std::uint64_t, 2> bitsA{};
    std::array<std::uint64_t, 2> bitsB{};
    const auto add = [&](int y, int skip) {
      const __m128i cells =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + y));
      const int at = y + skip;
      const auto bitsOf = [&](__m128i wanted) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(cells, wanted)))) >>
                skip)
               << (at % 64);
      };
      bitsA[at / 64] |= bitsOf(a);
      bitsB[at / 64] |= bitsOf(b);
    };
    for (int y = 0; y < 96; y += 16) {
      add(y, 0);
    }
    add(LandSize - 16, 12);
    columns.A[x] = bitsA[0] | (ColumnBits{bitsA[1]} << 64);
    columns.B[x] = bitsB[0] | (ColumnBits{bitsB[1]} << 64);
  }
}

// Sixty-four cells a load: y 0..63, then 36..99 for the rest.
__attribute__((target("avx512f,avx512bw"))) void Avx512Columns(
    const Land& land, Columns& columns) {
  const __m512i a = _mm512_set1_epi8(GroupA);
  const __m512i b = _mm512_set1_epi8(GroupB);
  constexpr int Twice = 128 - LandSize;  // y 36..63, in both loads
  for (int x = 0; x < LandSize; ++x) {
    const std::uint8_t* column = land.Current.data() + CellIndex(land, x, 0);
    const __m512i low = _mm512_loadu_si512(column);
    const __m512i high = _mm512_loadu_si512(column + LandSize - 64);
    columns.A[x] = _mm512_cmpeq_epi8_mask(low, a) |
                   (ColumnBits{_mm512_cmpeq_epi8_mask(high, a) >> Twice} << 64);
    columns.B[x] = _mm512_cmpeq_epi8_mask(low, b) |
                   (ColumnBits{_mm512_cmpeq_epi8_mask(high, b) >> Twice} << 64);
  }
}

// The pairs with an empty cell follow from the others: every person is in
// eight pairs, each counted from both ends where its partner is of its own
// group.
PairCounts WithEmpty(PairCounts pairs, std::int32_t peopleA,
                     std::int32_t peopleB) {
  pairs.AE = 8 * peopleA - 2 * pairs.AA - pairs.AB;
  pairs.BE = 8 * peopleB - 2 * pairs.BB - pairs.AB;
  pairs.EE =
      NeighbourPairs - pairs.AA - pairs.BB - pairs.AB - pairs.AE - pairs.BE;
  return pairs;
}

[[gnu::always_inline]] inline PairCounts PairsOfBody(const Columns& columns) {
  PairCounts pairs;
  std::int32_t peopleA = 0;
  std::int32_t peopleB = 0;
  for (int x = 0; x < LandSize; ++x) {
    const ColumnBits a = columns.A[x];
    const ColumnBits b = columns.B[x];
    const ColumnBits eastA = columns.A[x + 1];
    const ColumnBits eastB = columns.B[x + 1];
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
  return WithEmpty(pairs, peopleA, peopleB);
}

// Built twice, as processors with popcnt count in one instruction. (Chosen
// at the first call, not by the loader: resolvers the loader runs come
// before a sanitizer's runtime is ready.)
[[gnu::target("popcnt")]] PairCounts PopcntPairsOf(const Columns& columns) {
  return PairsOfBody(columns);
}
PairCounts PlainPairsOf(const Columns& columns) { return PairsOfBody(columns); }
bool HasPopcnt() {
  static const bool has = __builtin_cpu_supports("popcnt") != 0;
  return has;
}

PairCounts PairsOf(const Columns& columns) {
  return HasPopcnt() ? PopcntPairsOf(columns) : PlainPairsOf(columns);
}

#define TOLVANE_POPCOUNTS gnu::target("avx512f,avx512bw,avx512vpopcntdq")

// Shifts of each 64-bit word. The unmasked intrinsics blend with an
// undefined vector that GCC 12 then warns is used uninitialized.
[[TOLVANE_POPCOUNTS]] __m512i ShiftUp(__m512i v, unsigned bits) {
  return _mm512_maskz_slli_epi64(0xFF, v, bits);
}
[[TOLVANE_POPCOUNTS]] __m512i ShiftDown(__m512i v, unsigned bits) {
  return _mm512_maskz_srli_epi64(0xFF, v, bits);
}

// Bit 0 of each 128-bit lane, and the lane's 100 bits.
[[TOLVANE_POPCOUNTS]] __m512i FirstBits() {
  return _mm512_set_epi64(0, 1, 0, 1, 0, 1, 0, 1);
}
[[TOLVANE_POPCOUNTS]] __m512i LaneBits() {
  constexpr long long High = (1LL << (LandSize - 64)) - 1;
  return _mm512_set_epi64(High, -1, High, -1, High, -1, High, -1);
}

// South and North of four columns, lane by lane: the high word's bit 35 is
// y 99.
[[TOLVANE_POPCOUNTS]] __m512i South(__m512i v) {
  const __m512i down =
      _mm512_or_si512(ShiftDown(v, 1), ShiftUp(_mm512_bsrli_epi128(v, 8), 63));
  const __m512i wrap = _mm512_bslli_epi128(
      ShiftUp(_mm512_and_si512(v, FirstBits()), LandSize - 65), 8);
  return _mm512_or_si512(down, wrap);
}
[[TOLVANE_POPCOUNTS]] __m512i North(__m512i v) {
  const __m512i up =
      _mm512_or_si512(ShiftUp(v, 1), ShiftDown(_mm512_bslli_epi128(v, 8), 63));
  const __m512i wrap = ShiftDown(_mm512_bsrli_epi128(v, 8), LandSize - 65);
  return _mm512_or_si512(_mm512_and_si512(up, LaneBits()), wrap);
}

[[TOLVANE_POPCOUNTS]] __m512i AddCount(__m512i sum, __m512i bits) {
  return _mm512_add_epi64(sum, _mm512_popcnt_epi64(bits));
}

// The sum of the eight words. (The reducing intrinsic blends with an
// undefined vector too.)
[[TOLVANE_POPCOUNTS]] std::int32_t Total(__m512i sums) {
  std::array<std::int64_t, 8> words{};
  _mm512_storeu_si512(words.data(), sums);
  return static_cast<std::int32_t>(
      std::accumulate(words.begin(), words.end(), std::int64_t{0}));
}

struct PairSums {
  __m512i AA;
  __m512i BB;
  __m512i AB;
};

// The pairs of the cells of columns a and b with their partners.
[[TOLVANE_POPCOUNTS]] void AddPartners(PairSums& sums, __m512i a, __m512i b,
                                       __m512i otherA, __m512i otherB) {
  sums.AA = AddCount(sums.AA, _mm512_and_si512(a, otherA));
  sums.BB = AddCount(sums.BB, _mm512_and_si512(b, otherB));
  sums.AB = AddCount(sums.AB, _mm512_or_si512(_mm512_and_si512(a, otherB),
                                              _mm512_and_si512(b, otherA)));
}

// Four columns a vector, one in each 128-bit lane, counted with vector
// popcounts.
[[TOLVANE_POPCOUNTS]] PairCounts Avx512PairsOf(const Columns& columns) {
  PairSums sums{_mm512_setzero_si512(), _mm512_setzero_si512(),
                _mm512_setzero_si512()};
  __m512i people = _mm512_setzero_si512();
  __m512i peopleOfB = _mm512_setzero_si512();
  static_assert(LandSize % 4 == 0, "four columns a vector");
  for (int x = 0; x < LandSize; x += 4) {
    const __m512i a = _mm512_loadu_si512(columns.A.data() + x);
    const __m512i b = _mm512_loadu_si512(columns.B.data() + x);
    const __m512i eastA = _mm512_loadu_si512(columns.A.data() + x + 1);
    const __m512i eastB = _mm512_loadu_si512(columns.B.data() + x + 1);
    people = AddCount(people, a);
    peopleOfB = AddCount(peopleOfB, b);
    AddPartners(sums, a, b, South(a), South(b));
    AddPartners(sums, a, b, eastA, eastB);
    AddPartners(sums, a, b, South(eastA), South(eastB));
    AddPartners(sums, a, b, North(eastA), North(eastB));
  }
  PairCounts pairs;
  pairs.AA = (Total(sums.AA));
  pairs.BB = (Total(sums.BB));
  pairs.AB = (Total(sums.AB));
  return WithEmpty(pairs, Total(people), Total(peopleOfB));
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") != 0 &&
                          __builtin_cpu_supports("avx512bw") != 0;
  return has;
}
bool HasPopcounts() {
  static const bool has =
      HasAvx512() && __builtin_cpu_supports("avx512vpopcntdq") != 0;
  return has;
}

void BuildColumns(const Land& land, Columns& columns, bool vectors) {
  if (vectors && HasAvx512()) {
    Avx512Columns(land, columns);
  } else {
    BaselineColumns(land, columns);
  }
  columns.A[LandSize] = columns.A[0];
  columns.B[LandSize] = columns.B[0];
}

}  // namespace

PairCounts CountPairs(const Land& land, bool vectors) {
  Columns columns{};
  BuildColumns(land, columns, vectors);
  return vectors && HasPopcounts() ? Avx512PairsOf(columns) : PairsOf(columns);
}

namespace {

// The runs of people down each column of one group, as a union-find: two
// runs are joined where a cell of one has a cell of the other among its
// eight neighbours. A run cannot end where the next begins, so a column has
// at most half its cells' runs.
class ColumnRuns {
 public:
  explicit ColumnRuns(const std::array<ColumnBits, LandSize + 1>& columns) {
    for (int x = 0; x < LandSize; ++x) {
      first_[x] = count_;
      ColumnBits bits = columns[x];
      int y = 0;
      while (bits != 0) {
        const int gap = TrailingZeros(bits);
        bits >>= gap;
        const int length = TrailingZeros(~bits);
        bits >>= length;
        Add(y + gap, y + gap + length - 1);
        y += gap + length;
      }
      // A run through the column's edge is one run.
      if (count_ - first_[x] > 1 && start_[first_[x]] == 0 &&
          end_[count_ - 1] == LandSize - 1) {
        Join(first_[x], count_ - 1);
      }
    }
    first_[LandSize] = count_;
    for (int x = 0; x < LandSize; ++x) {
      JoinAcross(x, (x + 1) % LandSize);
    }
  }

  struct Clusters {
    std::int32_t Count = 0;
    std::int32_t Largest = 0;
  };
  Clusters Count() {
    Clusters clusters;
    for (int run = 0; run < count_; ++run) {
      if (parent_[run] == run) {
        clusters.Count += 1;
        clusters.Largest = std::max<std::int32_t>(clusters.Largest, size_[run]);
      }
    }
    return clusters;
  }

 private:
  static int TrailingZeros(ColumnBits bits) {
    const auto low = static_cast<std::uint64_t>(bits);
    return low != 0
               ? std::countr_zero(low)
               : 64 + std::countr_zero(static_cast<std::uint64_t>(bits >> 64));
  }

  void Add(int start, int end) {
    start_[count_] = static_cast<std::int16_t>(start);
    end_[count_] = static_cast<std::int16_t>(end);
    parent_[count_] = static_cast<std::int16_t>(count_);
    size_[count_] = static_cast<std::int16_t>(end - start + 1);
    count_ += 1;
  }

  int Root(int run) {
    while (parent_[run] != run) {
      parent_[run] = parent_[parent_[run]];
      run = parent_[run];
    }
    return run;
  }

  void Join(int one, int other) {
    int from = Root(one);
    int to = Root(other);
    if (from == to) {
      return;
    }
    if (size_[from] > size_[to]) {
      std::swap(from, to);
    }
    parent_[from] = static_cast<std::int16_t>(to);
    size_[to] = static_cast<std::int16_t>(size_[to] + size_[from]);
  }

  // Joins the runs of column x with those of column `east` they touch: side
  // by side or corner to corner, also across the column's edge.
  void JoinAcross(int x, int east) {
    const int end = first_[x + 1];
    const int eastEnd = first_[east + 1];
    int other = first_[east];
    for (int run = first_[x]; run < end; ++run) {
      while (other < eastEnd && end_[other] + 1 < start_[run]) {
        ++other;
      }
      for (int touching = other;
           touching < eastEnd && start_[touching] <= end_[run] + 1;
           ++touching) {
        Join(run, touching);
      }
    }
    if (end > first_[x] && eastEnd > first_[east]) {
      if (end_[end - 1] == LandSize - 1 && start_[first_[east]] == 0) {
        Join(end - 1, first_[east]);
      }
      if (start_[first_[x]] == 0 && end_[eastEnd - 1] == LandSize - 1) {
        Join(first_[x], eastEnd - 1);
      }
    }
  }

  static constexpr int MostRuns = MeasuredCells / 2;
  std::array<std::int16_t, MostRuns> start_{};
  std::array<std::int16_t, MostRuns> end_{};
  std::array<std::int16_t, MostRuns> parent_{};
  std::array<std::int16_t, MostRuns> size_{};
  std::array<int, LandSize + 1> first_{};
  int count_ = 0;
};

}  // namespace

ClusterCounts CountClusters(const Land& land) {
  Columns columns{};
  BuildColumns(land, columns, true);
  const ColumnRuns::Clusters a = ColumnRuns(columns.A).Count();
  const ColumnRuns::Clusters b = ColumnRuns(columns.B).Count();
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

namespace {

[[gnu::always_inline]] inline std::int32_t ChangedBody(
    const std::array<std::uint64_t, ChangeWords>& words) {
  std::int32_t changed = 0;
  for (const std::uint64_t word : words) {
    changed += std::popcount(word);
  }
  return changed;
}
[[gnu::target("popcnt")]] std::int32_t PopcntChanged(
    const std::array<std::uint64_t, ChangeWords>& words) {
  return ChangedBody(words);
}
std::int32_t PlainChanged(const std::array<std::uint64_t, ChangeWords>& words) {
  return ChangedBody(words);
}

}  // namespace

std::int32_t Persistence::Unchanged() const {
  return MeasuredCells -
         (HasPopcnt() ? PopcntChanged(changed_) : PlainChanged(changed_));
}

std::optional<Measure> MeasureNamed(std::string_view name) {
  for (const MeasureName& known : MeasureNames) {
    if (name == known.Name) {
      return known.Kind;
    }
  }
  return std::nullopt;
}

std::vector<std::string> MeasureNameList() {
  std::vector<std::string> names;
  for (const MeasureName& known : MeasureNames) {
    names.emplace_back(known.Name);
  }
  return names;
}
