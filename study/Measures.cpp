#include "Measures.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <numeric>

// The vector functions below pass vectors only among themselves, all built
// for the same processors.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// A group's columns, left uninitialised when made: the constructor below
// writes every word.
using Words = std::unique_ptr<std::uint64_t[]>;

// Each group's columns (x fixed, y a bit), ColumnWords words a column, for
// the clusters' runs: bit y of a column is cell y, and the bits from Height
// on are clear (there is one at least), so that every run ends.
struct Columns {
  explicit Columns(const Land& land)
      : Width(land.Width()),
        Height(land.Height()),
        ColumnWords((land.Height() + 1 + 63) / 64),
        A(Made()),
        B(Made()) {
    const LandPlanes& planes = land.Planes;
    const PlaneLayout& layout = planes.Layout;
    for (int x = 0; x < Width; ++x) {
      for (int word = 0; word < ColumnWords; ++word) {
        const bool cells = word < layout.Words;
        A[At(x, word)] = cells ? planes.CurrentA[layout.Index(x, word)] : 0;
        B[At(x, word)] = cells ? planes.CurrentB[layout.Index(x, word)] : 0;
      }
    }
  }

  // The index of word `word` of column x.
  int At(int x, int word) const { return (x * ColumnWords) + word; }

  int Width;
  int Height;
  int ColumnWords;
  Words A;
  Words B;

 private:
  // Left to the constructor to fill.
  Words Made() const {
    return Words(
        new std::uint64_t[static_cast<std::size_t>(Width) *
                          ColumnWords]);  // NOLINT(modernize-avoid-c-arrays)
  }
};

// The pairs counted straight from the land's planes (PlaneLayout.h): a
// row of words holds the same word of every column side by side, with the
// first column again after the last, so a word's east neighbour is the word
// after it, and its continuation south is the word one Stride on.
struct PairPlanes {
  explicit PairPlanes(const Land& land)
      : Layout(land.Planes.Layout),
        A(land.Planes.CurrentA.data()),
        B(land.Planes.CurrentB.data()) {}

  const PlaneLayout& Layout;
  const std::uint64_t* A;
  const std::uint64_t* B;
};

// The pairs across the south seam, which the words' shifts leave out: each
// column's last cell with its first, with the first of the column east of
// it, and its first with the last of that column. Counted in registers, the
// bits as they come: the cells are as random as the land, so no branch is
// taken on them, and no count waits on one kept in memory.
PairCounts SeamPairs(const PairPlanes& planes) {
  const PlaneLayout& layout = planes.Layout;
  const int lastBit = layout.LastBits - 1;
  // Each column's first word and its last, the seam after the last column
  // included.
  const std::uint64_t* firstA = planes.A + layout.Index(0, 0);
  const std::uint64_t* firstB = planes.B + layout.Index(0, 0);
  const std::uint64_t* lastA = planes.A + layout.Index(0, layout.Words - 1);
  const std::uint64_t* lastB = planes.B + layout.Index(0, layout.Words - 1);
  std::uint64_t aa = 0;
  std::uint64_t bb = 0;
  std::uint64_t ab = 0;
  for (int x = 0; x < layout.Width; ++x) {
    const std::uint64_t fA = firstA[x] & 1;
    const std::uint64_t fB = firstB[x] & 1;
    const std::uint64_t lA = (lastA[x] >> lastBit) & 1;
    const std::uint64_t lB = (lastB[x] >> lastBit) & 1;
    const std::uint64_t eastFA = firstA[x + 1] & 1;
    const std::uint64_t eastFB = firstB[x + 1] & 1;
    const std::uint64_t eastLA = (lastA[x + 1] >> lastBit) & 1;
    const std::uint64_t eastLB = (lastB[x + 1] >> lastBit) & 1;
    aa += (lA & fA) + (lA & eastFA) + (fA & eastLA);
    bb += (lB & fB) + (lB & eastFB) + (fB & eastLB);
    ab += ((lA & fB) | (lB & fA)) + ((lA & eastFB) | (lB & eastFA)) +
          ((fA & eastLB) | (fB & eastLA));
  }
  return {.AA = static_cast<std::int32_t>(aa),
          .BB = static_cast<std::int32_t>(bb),
          .AB = static_cast<std::int32_t>(ab)};
}

// The pairs with an empty cell follow from the others: every person is in
// eight pairs, each counted from both ends where its partner is of its own
// group.
PairCounts WithEmpty(PairCounts pairs, std::int32_t peopleA,
                     std::int32_t peopleB, const PairPlanes& planes,
                     const PairCounts& seam) {
  pairs.AA += seam.AA;
  pairs.BB += seam.BB;
  pairs.AB += seam.AB;
  pairs.AE = 8 * peopleA - 2 * pairs.AA - pairs.AB;
  pairs.BE = 8 * peopleB - 2 * pairs.BB - pairs.AB;
  pairs.EE = NeighbourPairsOf({planes.Layout.Width, planes.Layout.Height}) -
             pairs.AA - pairs.BB - pairs.AB - pairs.AE - pairs.BE;
  return pairs;
}

// A word shifted so that each cell's bit holds its neighbour south of it,
// `after` being the column's next word (0 after its last, which leaves the
// column's last cell clear: its bits from LastBits on are). A cell's
// neighbour north-east is the one whose neighbour south-west it is: the
// pairs of a cell with its neighbour north-east are those of the column
// east with this one shifted south.
std::uint64_t South(std::uint64_t word, std::uint64_t after) {
  return (word >> 1) | (after << 63);
}

[[gnu::always_inline]] inline PairCounts PairsOfBody(const PairPlanes& planes) {
  const PlaneLayout& layout = planes.Layout;
  PairCounts pairs;
  std::int32_t peopleA = 0;
  std::int32_t peopleB = 0;
  const auto add = [&](std::uint64_t a, std::uint64_t b, std::uint64_t otherA,
                       std::uint64_t otherB) {
    pairs.AA += std::popcount(a & otherA);
    pairs.BB += std::popcount(b & otherB);
    // The groups are apart, so the two ways round never share a bit.
    pairs.AB += std::popcount((a & otherB) | (b & otherA));
  };
  for (int word = 0; word < layout.Words; ++word) {
    const bool more = word + 1 < layout.Words;
    for (int x = 0; x < layout.Width; ++x) {
      const int i = layout.Index(x, word);
      const int below = more ? i + layout.Stride : i;
      const std::uint64_t keep = more ? ~std::uint64_t{0} : 0;
      const std::uint64_t a = planes.A[i];
      const std::uint64_t b = planes.B[i];
      const std::uint64_t eastA = planes.A[i + 1];
      const std::uint64_t eastB = planes.B[i + 1];
      const std::uint64_t southA = South(a, planes.A[below] & keep);
      const std::uint64_t southB = South(b, planes.B[below] & keep);
      peopleA += std::popcount(a);
      peopleB += std::popcount(b);
      // Each cell's partners: south, east, south-east and north-east.
      add(a, b, southA, southB);
      add(a, b, eastA, eastB);
      add(a, b, South(eastA, planes.A[below + 1] & keep),
          South(eastB, planes.B[below + 1] & keep));
      add(eastA, eastB, southA, southB);
    }
  }
  return WithEmpty(pairs, peopleA, peopleB, planes, SeamPairs(planes));
}

// Built twice, as processors with popcnt count in one instruction. (Chosen
// at the first call, not by the loader: resolvers the loader runs come
// before a sanitizer's runtime is ready.)
[[gnu::target("popcnt")]] PairCounts PopcntPairsOf(const PairPlanes& planes) {
  return PairsOfBody(planes);
}
PairCounts PlainPairsOf(const PairPlanes& planes) {
  return PairsOfBody(planes);
}
bool HasPopcnt() {
  static const bool has = __builtin_cpu_supports("popcnt") != 0;
  return has;
}

PairCounts PairsOf(const PairPlanes& planes) {
  return HasPopcnt() ? PopcntPairsOf(planes) : PlainPairsOf(planes);
}

#define TOLVANE_POPCOUNTS gnu::target("avx512f,avx512bw,avx512vpopcntdq")

// Eight words from words[i], those of `within` alone (the others 0).
[[TOLVANE_POPCOUNTS]] __m512i Load(const std::uint64_t* words, int i,
                                   __mmask8 within) {
  return _mm512_maskz_loadu_epi64(within, words + i);
}

// South above, eight words at once. (The unmasked shifts blend with an
// undefined vector that GCC 12 then warns is used uninitialized.)
[[TOLVANE_POPCOUNTS]] __m512i South(__m512i words, __m512i after) {
  return _mm512_or_si512(_mm512_maskz_srli_epi64(0xFF, words, 1),
                         _mm512_maskz_slli_epi64(0xFF, after, 63));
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

// The pairs of the cells in a and b with their partners.
[[TOLVANE_POPCOUNTS]] void AddPartners(PairSums& sums, __m512i a, __m512i b,
                                       __m512i otherA, __m512i otherB) {
  sums.AA = AddCount(sums.AA, _mm512_and_si512(a, otherA));
  sums.BB = AddCount(sums.BB, _mm512_and_si512(b, otherB));
  sums.AB = AddCount(sums.AB, _mm512_or_si512(_mm512_and_si512(a, otherB),
                                              _mm512_and_si512(b, otherA)));
}

// Bit `shift` of words[x..] as bit 0, in the columns of `within`. (Masked,
// as South's shifts are.)
[[TOLVANE_POPCOUNTS]] __m512i BitOf(const std::uint64_t* words, int x,
                                    __mmask8 within, __m128i shift) {
  return _mm512_and_si512(
      _mm512_maskz_srl_epi64(0xFF, _mm512_maskz_loadu_epi64(within, words + x),
                             shift),
      _mm512_set1_epi64(1));
}

[[TOLVANE_POPCOUNTS]] __m512i Add3(__m512i sum, __m512i one, __m512i two,
                                   __m512i three) {
  return _mm512_add_epi64(sum,
                          _mm512_add_epi64(_mm512_add_epi64(one, two), three));
}

[[TOLVANE_POPCOUNTS]] __m512i Both(__m512i one, __m512i other) {
  return _mm512_and_si512(one, other);
}

// Where one pair is of A and B either way round.
[[TOLVANE_POPCOUNTS]] __m512i Mixed(__m512i a, __m512i b, __m512i otherA,
                                    __m512i otherB) {
  return _mm512_or_si512(Both(a, otherB), Both(b, otherA));
}

// SeamPairs, eight columns a vector; the last vector loads only the
// columns left.
[[TOLVANE_POPCOUNTS]] PairCounts Avx512SeamPairs(const PairPlanes& planes) {
  const PlaneLayout& layout = planes.Layout;
  const __m128i none = _mm_cvtsi32_si128(0);
  const __m128i lastBit = _mm_cvtsi32_si128(layout.LastBits - 1);
  const std::uint64_t* firstA = planes.A + layout.Index(0, 0);
  const std::uint64_t* firstB = planes.B + layout.Index(0, 0);
  const std::uint64_t* lastA = planes.A + layout.Index(0, layout.Words - 1);
  const std::uint64_t* lastB = planes.B + layout.Index(0, layout.Words - 1);
  __m512i aa = _mm512_setzero_si512();
  __m512i bb = _mm512_setzero_si512();
  __m512i ab = _mm512_setzero_si512();
  for (int x = 0; x < layout.Width; x += 8) {
    const auto within =
        static_cast<__mmask8>((1U << std::min(8, layout.Width - x)) - 1);
    const __m512i fA = BitOf(firstA, x, within, none);
    const __m512i fB = BitOf(firstB, x, within, none);
    const __m512i lA = BitOf(lastA, x, within, lastBit);
    const __m512i lB = BitOf(lastB, x, within, lastBit);
    const __m512i eastFA = BitOf(firstA, x + 1, within, none);
    const __m512i eastFB = BitOf(firstB, x + 1, within, none);
    const __m512i eastLA = BitOf(lastA, x + 1, within, lastBit);
    const __m512i eastLB = BitOf(lastB, x + 1, within, lastBit);
    aa = Add3(aa, Both(lA, fA), Both(lA, eastFA), Both(fA, eastLA));
    bb = Add3(bb, Both(lB, fB), Both(lB, eastFB), Both(fB, eastLB));
    ab = Add3(ab, Mixed(lA, lB, fA, fB), Mixed(lA, lB, eastFA, eastFB),
              Mixed(fA, fB, eastLA, eastLB));
  }
  return {.AA = Total(aa), .BB = Total(bb), .AB = Total(ab)};
}

// Eight columns a vector, counted with vector popcounts; the last vector of
// a row of words loads only the columns left, and the last row's words
// south are none.
[[TOLVANE_POPCOUNTS]] PairCounts Avx512PairsOf(const PairPlanes& planes) {
  const PlaneLayout& layout = planes.Layout;
  PairSums sums{_mm512_setzero_si512(), _mm512_setzero_si512(),
                _mm512_setzero_si512()};
  __m512i people = _mm512_setzero_si512();
  __m512i peopleOfB = _mm512_setzero_si512();
  for (int word = 0; word < layout.Words; ++word) {
    const bool more = word + 1 < layout.Words;
    for (int x = 0; x < layout.Width; x += 8) {
      const int left = std::min(8, layout.Width - x);
      const auto within = static_cast<__mmask8>((1U << left) - 1);
      const auto below = static_cast<__mmask8>(more ? within : 0);
      const int i = layout.Index(x, word);
      const int next = i + layout.Stride;
      const __m512i a = Load(planes.A, i, within);
      const __m512i b = Load(planes.B, i, within);
      const __m512i eastA = Load(planes.A, i + 1, within);
      const __m512i eastB = Load(planes.B, i + 1, within);
      const __m512i southA = South(a, Load(planes.A, next, below));
      const __m512i southB = South(b, Load(planes.B, next, below));
      people = AddCount(people, a);
      peopleOfB = AddCount(peopleOfB, b);
      AddPartners(sums, a, b, southA, southB);
      AddPartners(sums, a, b, eastA, eastB);
      AddPartners(sums, a, b, South(eastA, Load(planes.A, next + 1, below)),
                  South(eastB, Load(planes.B, next + 1, below)));
      AddPartners(sums, eastA, eastB, southA, southB);
    }
  }
  PairCounts pairs;
  pairs.AA = Total(sums.AA);
  pairs.BB = Total(sums.BB);
  pairs.AB = Total(sums.AB);
  return WithEmpty(pairs, Total(people), Total(peopleOfB), planes,
                   Avx512SeamPairs(planes));
}

bool HasPopcounts() {
  static const bool has = __builtin_cpu_supports("avx512f") != 0 &&
                          __builtin_cpu_supports("avx512bw") != 0 &&
                          __builtin_cpu_supports("avx512vpopcntdq") != 0;
  return has;
}

}  // namespace

PairCounts CountPairs(const Land& land, bool vectors) {
  const PairPlanes planes(land);
  return vectors && HasPopcounts() ? Avx512PairsOf(planes) : PairsOf(planes);
}

namespace {

// The runs of people down each column of one group, as a union-find: two
// runs are joined where a cell of one has a cell of the other among its
// eight neighbours.
class ColumnRuns {
 public:
  ColumnRuns(const Columns& columns, const Words& cells)
      : width_(columns.Width), height_(columns.Height), first_(width_ + 1) {
    for (int x = 0; x < width_; ++x) {
      first_[x] = Runs();
      AddRuns(cells.get() + columns.At(x, 0), columns.ColumnWords);
      // A run through the column's edge is one run.
      if (Runs() - first_[x] > 1 && start_[first_[x]] == 0 &&
          end_[Runs() - 1] == height_ - 1) {
        Join(first_[x], Runs() - 1);
      }
    }
    first_[width_] = Runs();
    for (int x = 0; x < width_; ++x) {
      JoinAcross(x, (x + 1) % width_);
    }
  }

  struct Clusters {
    std::int32_t Count = 0;
    std::int32_t Largest = 0;
    std::int64_t Squares = 0;
  };
  Clusters Count() {
    Clusters clusters;
    for (int run = 0; run < Runs(); ++run) {
      if (parent_[run] == run) {
        const std::int64_t size = size_[run];
        clusters.Count += 1;
        clusters.Largest = std::max(clusters.Largest, size_[run]);
        clusters.Squares += size * size;
      }
    }
    return clusters;
  }

  // The clusters by size, sizes ascending.
  std::vector<SizeCount> Sizes() const {
    std::vector<std::int32_t> sizes;
    for (int run = 0; run < Runs(); ++run) {
      if (parent_[run] == run) {
        sizes.push_back(size_[run]);
      }
    }
    std::sort(sizes.begin(), sizes.end());
    std::vector<SizeCount> counts;
    for (const std::int32_t size : sizes) {
      if (counts.empty() || counts.back().Size != size) {
        counts.push_back({.Size = size, .Count = 0});
      }
      counts.back().Count += 1;
    }
    return counts;
  }

 private:
  int Runs() const { return static_cast<int>(start_.size()); }

  // The runs of a column of `words` words, in order: each run's first cell
  // is a set bit after a clear one, its last a set bit before a clear one,
  // and the k-th first goes with the k-th last. Bit Height is clear, so
  // every run ends.
  void AddRuns(const std::uint64_t* column, int words) {
    int open = -1;  // the first cell of a run that goes on into the next word
    for (int word = 0; word < words; ++word) {
      const std::uint64_t bits = column[word];
      const std::uint64_t before = word > 0 ? column[word - 1] >> 63 : 0;
      const std::uint64_t after = word + 1 < words ? column[word + 1] & 1 : 0;
      std::uint64_t firsts = bits & ~((bits << 1) | before);
      std::uint64_t lasts = bits & ~((bits >> 1) | (after << 63));
      while (lasts != 0) {
        if (open < 0) {
          open = (64 * word) + std::countr_zero(firsts);
          firsts &= firsts - 1;
        }
        Add(open, (64 * word) + std::countr_zero(lasts));
        lasts &= lasts - 1;
        open = -1;
      }
      if (firsts != 0) {
        open = (64 * word) + std::countr_zero(firsts);
      }
    }
  }

  void Add(int start, int end) {
    parent_.push_back(Runs());
    size_.push_back(end - start + 1);
    start_.push_back(start);
    end_.push_back(end);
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
    parent_[from] = to;
    size_[to] += size_[from];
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
      if (end_[end - 1] == height_ - 1 && start_[first_[east]] == 0) {
        Join(end - 1, first_[east]);
      }
      if (start_[first_[x]] == 0 && end_[eastEnd - 1] == height_ - 1) {
        Join(first_[x], eastEnd - 1);
      }
    }
  }

  int width_;
  int height_;
  // Each run's first and last y, its root and, at a root, its cluster's
  // people (at most 4096 * 4096, which an int holds).
  std::vector<int> start_;
  std::vector<int> end_;
  std::vector<int> parent_;
  std::vector<std::int32_t> size_;
  std::vector<int> first_;  // each column's first run, and the end
};

}  // namespace

ClusterCounts CountClusters(const Land& land) {
  const Columns columns(land);
  const ColumnRuns::Clusters a = ColumnRuns(columns, columns.A).Count();
  const ColumnRuns::Clusters b = ColumnRuns(columns, columns.B).Count();
  return {.ClustersA = a.Count,
          .LargestA = a.Largest,
          .ClustersB = b.Count,
          .LargestB = b.Largest,
          .SquaresA = a.Squares,
          .SquaresB = b.Squares};
}

ClusterSizes CountClusterSizes(const Land& land) {
  const Columns columns(land);
  return {.A = ColumnRuns(columns, columns.A).Sizes(),
          .B = ColumnRuns(columns, columns.B).Sizes()};
}

void Persistence::Start(const Land& land) {
  cells_ = land.Cells();
  changed_.assign(land.Planes.Changed.size(), 0);
}

void Persistence::Add(const Land& land) {
  // Through plain pointers, which the compiler may take as apart, so that
  // the loop runs on vectors.
  std::uint64_t* __restrict into = changed_.data();
  const std::uint64_t* __restrict from = land.Planes.Changed.data();
  const std::size_t words = changed_.size();
  for (std::size_t word = 0; word < words; ++word) {
    into[word] |= from[word];
  }
}

namespace {

using ChangeWords = std::vector<std::uint64_t>;

[[gnu::always_inline]] inline std::int32_t ChangedBody(
    const ChangeWords& words) {
  std::int32_t changed = 0;
  for (const std::uint64_t word : words) {
    changed += std::popcount(word);
  }
  return changed;
}
[[gnu::target("popcnt")]] std::int32_t PopcntChanged(const ChangeWords& words) {
  return ChangedBody(words);
}
std::int32_t PlainChanged(const ChangeWords& words) {
  return ChangedBody(words);
}

}  // namespace

std::int32_t Persistence::Unchanged() const {
  return cells_ -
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
