#pragma once

#include <QCategoryAxis>
#include <QChart>
#include <QColor>
#include <QString>
#include <algorithm>
#include <vector>

#include "ChartAxes.h"
#include "ChartColours.h"
#include "SweepRow.h"

// The design points a chart shows, in order: each one's place on a
// categorical axis, its colour and its name.
class PointsShown {
 public:
  explicit PointsShown(std::vector<DesignPoint> points)
      : points_(std::move(points)) {
    std::sort(points_.begin(), points_.end());
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    mix_ = std::any_of(points_.begin(), points_.end(),
                       [](const DesignPoint& p) { return p.APercent; });
  }

  const std::vector<DesignPoint>& All() const { return points_; }

  double Place(const DesignPoint& point) const {
    return static_cast<double>(
        std::lower_bound(points_.begin(), points_.end(), point) -
        points_.begin());
  }

  // Spread over the whole sequence by place, so that neighbours on the chart
  // stand as far apart as its number of points allows: a chart of a few of
  // a sweep's positions tells them apart as well as one of them all.
  QColor Colour(const DesignPoint& point) const {
    return SeriesColour(static_cast<std::size_t>(Place(point)), points_.size());
  }

  QString Name(const DesignPoint& point) const {
    QString name = QString::fromStdString(Described(point));
    name[0] = name[0].toUpper();
    return name;
  }

  // The legend naming each point's colour: below the chart, in a row, where
  // the names are short; with the mix they are long, and a row would show
  // them cut short, so they stand in a column at the right.
  void PlaceLegend(QChart* chart) const {
    chart->legend()->setAlignment(mix_ ? Qt::AlignRight : Qt::AlignBottom);
  }

  // "4", or "4: 30/30" with the mix.
  QCategoryAxis* Axis() const {
    std::vector<QString> names;
    for (const DesignPoint& point : points_) {
      QString name = QString::number(point.Slider);
      if (point.APercent && point.BPercent) {
        name +=
            QStringLiteral(": %1/%2").arg(*point.APercent).arg(*point.BPercent);
      }
      names.push_back(name);
    }
    return CategoryAxis(mix_ ? QStringLiteral("Randomness slider: % A/% B")
                             : QStringLiteral("Randomness slider"),
                        names);
  }

 private:
  std::vector<DesignPoint> points_;
  bool mix_ = false;
};
