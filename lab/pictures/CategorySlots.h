#pragma once

#include <QCategoryAxis>
#include <QColor>
#include <QString>
#include <cstddef>
#include <vector>

#include "ChartLook.h"
#include "DesignPoint.h"

// Where a categorical chart draws each design point: the slider positions
// are the categories across, and each value of the design's other axes (the
// mix, the size, the rule's thresholds) is a series of its own, so that no
// series joins one slider position to another with a different mix or
// size. Within a category every series has its own slot, and each slot is
// cut into as many places as the chart draws there (a group each, or an
// ending each), side by side so that none hides another.
class CategorySlots {
 public:
  // `places`: what the chart draws for one series at one position (>= 1).
  CategorySlots(const std::vector<DesignPoint>& points, std::size_t places);

  std::size_t Series() const { return series_.size(); }
  // The series of `point`, in the design's order.
  std::size_t SeriesOf(const DesignPoint& point) const;
  // "30 % A / 30 % B", "64 × 64", "A survives with 2", joined by ", " where
  // several axes are swept; empty where the design sweeps the slider alone.
  QString SeriesName(std::size_t series) const;

  // The middle of place `place` of `point`'s slot, on the category axis,
  // and the half width the chart may draw there: its places never touch
  // those beside them, nor the category's edges.
  double Middle(const DesignPoint& point, std::size_t place) const;
  double HalfWidth() const;

  // The size of a mark, at most `most` pixels, that a place holds on a
  // chart laid out as `look` says: the marks of crowded places shrink to
  // keep apart, down to a size still seen.
  double MarkSize(const ChartLook& look, double most) const;

  // The slider positions, one category each.
  QCategoryAxis* Axis() const;

 private:
  std::vector<int> sliders_;
  std::vector<DesignPoint> series_;  // the other axes' values, slider 0
  std::size_t places_;
};
