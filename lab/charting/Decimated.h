#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// One value over a span of generations, kept as a chart draws it: the span
// is cut into as many columns as the chart has pixels across, and each
// column keeps its lowest and highest value where they occurred. A line
// through the kept points looks as the full series would, and a series of a
// billion generations costs what one of a thousand does. On a logarithmic
// axis the columns are those of the logarithmic scale, so that the early
// generations, spread wide there, keep their every turn.
class Decimated {
 public:
  struct Point {
    std::int64_t X;
    std::int32_t Y;
  };

  enum class Scale { Linear, Logarithmic };

  // Generations first..last (first <= last), `columns` >= 1. On a
  // logarithmic scale the axis starts at generation max(1, first), and
  // generation 0 has no place.
  Decimated(std::int64_t first, std::int64_t last, std::int64_t columns,
            Scale scale = Scale::Linear)
      : first_(first),
        width_(std::max<std::int64_t>(1, (last - first) / columns + 1)),
        logarithmic_(scale == Scale::Logarithmic),
        logFirst_(
            std::log(static_cast<double>(std::max<std::int64_t>(1, first)))),
        logColumns_(
            static_cast<double>(columns) /
            std::max(1e-12, std::log(static_cast<double>(std::max(
                                last, std::max<std::int64_t>(1, first) + 1))) -
                                logFirst_)) {}

  void Add(std::int64_t x, std::int32_t y) {
    if (logarithmic_ && x < 1) {
      return;
    }
    const std::int64_t column = ColumnOf(x);
    if (columns_.empty() || columns_.back().Column != column) {
      columns_.push_back({column, {x, y}, {x, y}});
      return;
    }
    Kept& kept = columns_.back();
    if (y < kept.Low.Y) {
      kept.Low = {x, y};
    }
    if (y > kept.High.Y) {
      kept.High = {x, y};
    }
  }

  // The kept points in the order of their generations.
  std::vector<Point> Points() const {
    std::vector<Point> points;
    for (const Kept& kept : columns_) {
      const bool lowFirst = kept.Low.X <= kept.High.X;
      points.push_back(lowFirst ? kept.Low : kept.High);
      if (kept.Low.X != kept.High.X) {
        points.push_back(lowFirst ? kept.High : kept.Low);
      }
    }
    return points;
  }

 private:
  struct Kept {
    std::int64_t Column;
    Point Low;
    Point High;
  };

  std::int64_t ColumnOf(std::int64_t x) const {
    if (!logarithmic_) {
      return (x - first_) / width_;
    }
    return static_cast<std::int64_t>(std::floor(
        (std::log(static_cast<double>(x)) - logFirst_) * logColumns_));
  }

  std::int64_t first_;
  std::int64_t width_;
  bool logarithmic_;
  double logFirst_;
  double logColumns_;  // columns per unit of log(generation)
  std::vector<Kept> columns_;
};
