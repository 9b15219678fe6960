#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// One value over a span of generations, kept as a chart draws it: the span
// is cut into as many columns as the chart has pixels across, and each
// column keeps its lowest and highest value where they occurred. A line
// through the kept points looks as the full series would, and a series of a
// billion generations costs what one of a thousand does.
class Decimated {
 public:
  struct Point {
    std::int64_t X;
    std::int32_t Y;
  };

  // Generations first..last (first <= last), `columns` >= 1.
  Decimated(std::int64_t first, std::int64_t last, std::int64_t columns)
      : first_(first),
        width_(std::max<std::int64_t>(1, (last - first) / columns + 1)) {}

  void Add(std::int64_t x, std::int32_t y) {
    const std::int64_t column = (x - first_) / width_;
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

  std::int64_t first_;
  std::int64_t width_;
  std::vector<Kept> columns_;
};
