#include "Correlation.h"

#include <algorithm>
#include <bit>

namespace {

// The bits of a column of `words` words, `height` cells, twice over: bit
// y and bit y + height both hold cell y, so that any rotation of the column
// is read as a run of bits; one word more keeps the last read in range.
std::vector<std::uint64_t> Doubled(const std::uint64_t* column, int words,
                                   int height) {
  std::vector<std::uint64_t> doubled(((2 * height) + 63) / 64 + 1, 0);
  for (int word = 0; word < words; ++word) {
    doubled[word] |= column[word];
    const int at = height + (64 * word);
    const int shift = at % 64;
    doubled[at / 64] |= column[word] << shift;
    if (shift != 0) {
      doubled[(at / 64) + 1] |= column[word] >> (64 - shift);
    }
  }
  return doubled;
}

// The 64 bits of `doubled` from bit `from` on.
std::uint64_t BitsFrom(const std::vector<std::uint64_t>& doubled, int from) {
  const int word = from / 64;
  const int shift = from % 64;
  return shift == 0 ? doubled[word]
                    : (doubled[word] >> shift) |
                          (doubled[word + 1] << (64 - shift));
}

}  // namespace

CorrelationSums CorrelationOf(const Land& land, int group) {
  const PlaneLayout& layout = land.Planes.Layout;
  const Plane& plane = group == 0 ? land.Planes.CurrentA : land.Planes.CurrentB;
  const int width = layout.Width;
  const int height = layout.Height;
  const int most = std::min(width, height) / 2;
  std::vector<std::int64_t> sums(most + 1, 0);
  // Along the rows: a column's words with those of the column r east.
  for (int r = 0; r <= most; ++r) {
    std::int64_t sum = 0;
    for (int word = 0; word < layout.Words; ++word) {
      for (int x = 0; x < width; ++x) {
        sum += std::popcount(plane[layout.Index(x, word)] &
                             plane[layout.Index((x + r) % width, word)]);
      }
    }
    sums[r] += sum;
  }
  // Down the columns: each column with itself rotated r cells north, which
  // puts cell y + r at y; the bits from Height on are clear in the column's
  // own words, so the rotation's there count nothing.
  std::vector<std::uint64_t> column(layout.Words);
  for (int x = 0; x < width; ++x) {
    for (int word = 0; word < layout.Words; ++word) {
      column[word] = plane[layout.Index(x, word)];
    }
    const std::vector<std::uint64_t> doubled =
        Doubled(column.data(), layout.Words, height);
    for (int r = 0; r <= most; ++r) {
      std::int64_t sum = 0;
      for (int word = 0; word < layout.Words; ++word) {
        sum += std::popcount(column[word] & BitsFrom(doubled, (64 * word) + r));
      }
      sums[r] += sum;
    }
  }
  const std::int64_t cells = land.Cells();
  const std::int64_t people =
      group == 0 ? land.PopulationA : land.PopulationB;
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
