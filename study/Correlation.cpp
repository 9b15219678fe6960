#include "Correlation.h"

#include <algorithm>
#include <bit>

namespace {

// The bits of every column twice over, a row of words at a time as the
// planes are (word k of column x at k * Width + x): bit y and bit
// y + Height of a column both hold its cell y, so that the column turned
// by r cells is read as a run of bits from bit r, for every column at once.
// One word more keeps the last read in range.
struct DoubledColumns {
  DoubledColumns(const PlaneLayout& layout, const Plane& plane)
      : Width(layout.Width),
        Words(((2 * layout.Height) + 63) / 64 + 1),
        Bits(static_cast<std::size_t>(Words) * Width, 0) {
    const int height = layout.Height;
    for (int x = 0; x < Width; ++x) {
      for (int word = 0; word < layout.Words; ++word) {
        const std::uint64_t bits = plane[layout.Index(x, word)];
        At(word, x) |= bits;
        const int at = height + (64 * word);
        const int shift = at % 64;
        At(at / 64, x) |= bits << shift;
        if (shift != 0) {
          At((at / 64) + 1, x) |= bits >> (64 - shift);
        }
      }
    }
  }

  std::uint64_t& At(int word, int x) {
    return Bits[(static_cast<std::size_t>(word) * Width) + x];
  }
  const std::uint64_t* Row(int word) const {
    return Bits.data() + (static_cast<std::size_t>(word) * Width);
  }

  int Width;
  int Words;
  std::vector<std::uint64_t> Bits;
};

// S_h(r) + S_v(r) for r = 0..most into sums. Each row of words is a word
// of every column side by side, so both sums run along a row: the partner
// of column x's word is column x + r's (wrapping), or the same column's
// word turned r cells, read from the doubled columns; a column's own bits
// from Height on are clear, so the turned word's bits there count nothing.
[[gnu::always_inline]] inline void SumsBody(const PlaneLayout& layout,
                                            const Plane& plane,
                                            const DoubledColumns& doubled,
                                            std::vector<std::int64_t>& sums) {
  const int width = layout.Width;
  for (std::size_t r = 0; r < sums.size(); ++r) {
    const int along = static_cast<int>(r);
    const int shift = along % 64;
    std::int64_t sum = 0;
    for (int word = 0; word < layout.Words; ++word) {
      const std::uint64_t* row = plane.data() + layout.Index(0, word);
      for (int x = 0; x < width - along; ++x) {
        sum += std::popcount(row[x] & row[x + along]);
      }
      for (int x = width - along; x < width; ++x) {
        sum += std::popcount(row[x] & row[x + along - width]);
      }
      const std::uint64_t* low = doubled.Row(word + (along / 64));
      const std::uint64_t* high = doubled.Row(word + (along / 64) + 1);
      if (shift == 0) {
        for (int x = 0; x < width; ++x) {
          sum += std::popcount(row[x] & low[x]);
        }
      } else {
        for (int x = 0; x < width; ++x) {
          sum += std::popcount(row[x] &
                               ((low[x] >> shift) | (high[x] << (64 - shift))));
        }
      }
    }
    sums[r] = sum;
  }
}

// Built three times and chosen at the first call, as the pairs are
// (Measures.cpp): with AVX-512's popcounts the loops run on vectors.
[[gnu::target("avx512f,avx512bw,avx512vpopcntdq")]] void VectorSums(
    const PlaneLayout& layout, const Plane& plane,
    const DoubledColumns& doubled, std::vector<std::int64_t>& sums) {
  SumsBody(layout, plane, doubled, sums);
}
[[gnu::target("popcnt")]] void PopcntSums(const PlaneLayout& layout,
                                          const Plane& plane,
                                          const DoubledColumns& doubled,
                                          std::vector<std::int64_t>& sums) {
  SumsBody(layout, plane, doubled, sums);
}
void PlainSums(const PlaneLayout& layout, const Plane& plane,
               const DoubledColumns& doubled, std::vector<std::int64_t>& sums) {
  SumsBody(layout, plane, doubled, sums);
}

void Sums(const PlaneLayout& layout, const Plane& plane,
          const DoubledColumns& doubled, std::vector<std::int64_t>& sums) {
  static const bool vectors = __builtin_cpu_supports("avx512f") != 0 &&
                              __builtin_cpu_supports("avx512bw") != 0 &&
                              __builtin_cpu_supports("avx512vpopcntdq") != 0;
  static const bool popcnt = __builtin_cpu_supports("popcnt") != 0;
  if (vectors) {
    VectorSums(layout, plane, doubled, sums);
  } else if (popcnt) {
    PopcntSums(layout, plane, doubled, sums);
  } else {
    PlainSums(layout, plane, doubled, sums);
  }
}

}  // namespace

CorrelationSums CorrelationOf(const Land& land, int group) {
  const PlaneLayout& layout = land.Planes.Layout;
  const Plane& plane = group == 0 ? land.Planes.CurrentA : land.Planes.CurrentB;
  std::vector<std::int64_t> sums(
      (std::min(layout.Width, layout.Height) / 2) + 1, 0);
  Sums(layout, plane, DoubledColumns(layout, plane), sums);
  const std::int64_t cells = land.Cells();
  const std::int64_t people = group == 0 ? land.PopulationA : land.PopulationB;
  CorrelationSums correlation{.Denominator = 2 * cells * cells};
  correlation.Numerators.reserve(sums.size());
  for (const std::int64_t sum : sums) {
    correlation.Numerators.push_back((sum * cells) - (2 * people * people));
  }
  return correlation;
}

std::vector<double> CorrelationCurve(const CorrelationSums& sums) {
  std::vector<double> curve;
  curve.reserve(sums.Numerators.size());
  for (const std::int64_t numerator : sums.Numerators) {
    curve.push_back(static_cast<double>(numerator) /
                    static_cast<double>(sums.Denominator));
  }
  return curve;
}

std::optional<double> DomainLength(const CorrelationSums& sums) {
  const std::vector<std::int64_t>& c = sums.Numerators;
  if (c.empty() || c[0] == 0) {
    return std::nullopt;
  }
  // Compared as whole numbers, C(r) <= C(0) / 2 being 2 C(r) <= C(0); the
  // crossing's fraction of the step from r - 1 is (C(r-1) - C(0)/2) /
  // (C(r-1) - C(r)), a quotient of whole numbers below 2^53.
  for (std::size_t r = 1; r < c.size(); ++r) {
    if (2 * c[r] <= c[0]) {
      const std::int64_t above = (2 * c[r - 1]) - c[0];
      const std::int64_t fall = 2 * (c[r - 1] - c[r]);
      return static_cast<double>(r - 1) +
             (static_cast<double>(above) / static_cast<double>(fall));
    }
  }
  return std::nullopt;
}
