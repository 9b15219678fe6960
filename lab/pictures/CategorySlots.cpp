/*
 * Ranks a design's points by slider position and by the combination of their other axes, and turns
 * those ranks into places on the category axis. The constructor fills both sorted lists once;
 * later lookups are binary searches in them, so a point asked about must be one the object was
 * built from. Widths and mark sizes share a category out among series times places.
 */
#include "CategorySlots.h"

#include <algorithm>

#include "ChartAxes.h"

namespace {

// With the slider levelled, points that differ in it alone compare equal and fall into one series.
DesignPoint OtherAxes(DesignPoint point) {
  point.Slider = 0;
  return point;
}

template <typename Value>
void Distinct(std::vector<Value>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The share of a category its slots fill: the rest keeps categories apart.
constexpr double Filled = 0.8;
// The share of a place the chart draws in: the rest keeps places apart.
constexpr double Drawn = 0.7;

}  // namespace

CategorySlots::CategorySlots(const std::vector<DesignPoint>& points,
                             std::size_t places)
    : places_(std::max<std::size_t>(places, 1)) {
  for (const DesignPoint& point : points) {
    sliders_.push_back(point.Slider);
    series_.push_back(OtherAxes(point));
  }
  Distinct(sliders_);
  Distinct(series_);
  // One series stands even for an empty design, so that the widths never divide by zero.
  if (series_.empty()) {
    series_.emplace_back();
  }
}

std::size_t CategorySlots::SeriesOf(const DesignPoint& point) const {
  return static_cast<std::size_t>(
      std::lower_bound(series_.begin(), series_.end(), OtherAxes(point)) -
      series_.begin());
}

QString CategorySlots::SeriesName(std::size_t series) const {
  const auto varies = [&](auto field) {
    return std::any_of(series_.begin(), series_.end(), [&](const auto& p) {
      return p.*field != series_.front().*field;
    });
  };
  const DesignPoint& point = series_.at(series);
  QStringList parts;
  // The mix is named as a pair, even when just one of its shares varies.
  if (point.APercent && point.BPercent &&
      (varies(&DesignPoint::APercent) || varies(&DesignPoint::BPercent))) {
    parts << QStringLiteral("%1 % A / %2 % B")
                 .arg(*point.APercent)
                 .arg(*point.BPercent);
  }
  if (varies(&DesignPoint::Width) || varies(&DesignPoint::Height)) {
    parts << QStringLiteral("%1 \u00d7 %2").arg(point.Width).arg(point.Height);
  }
  if (varies(&DesignPoint::ASurvivesWith)) {
    parts << QStringLiteral("A survives with %1").arg(point.ASurvivesWith);
  }
  if (varies(&DesignPoint::BDiesWith)) {
    parts << QStringLiteral("B dies with %1").arg(point.BDiesWith);
  }
  return parts.join(QStringLiteral(", "));
}

double CategorySlots::Middle(const DesignPoint& point,
                             std::size_t place) const {
  const auto category = static_cast<double>(
      std::lower_bound(sliders_.begin(), sliders_.end(), point.Slider) -
      sliders_.begin());
  // Slots run series by series, with a series's places side by side. One series with two places
  // has width 0.4, so category 0 gets middles at -0.2 and 0.2, and HalfWidth is 0.14.
  const std::size_t slot = SeriesOf(point) * places_ + place;
  const double width = Filled / static_cast<double>(series_.size() * places_);
  return category - Filled / 2 + width * (static_cast<double>(slot) + 0.5);
}

double CategorySlots::HalfWidth() const {
  return Filled * Drawn / 2 / static_cast<double>(series_.size() * places_);
}

double CategorySlots::MarkSize(const ChartLook& look, double most) const {
  // Laid out at the screen's resolution, the plot takes about this share of
  // the chart's width beside a legend in a column.
  constexpr double ScreenDpi = 96;
  constexpr double PlotShare = 0.7;
  constexpr double Least = 4;
  const double plot =
      PlotShare * look.Size.width() * ScreenDpi / std::max(look.Dpi, 1);
  const double place =
      plot / static_cast<double>(std::max<std::size_t>(sliders_.size(), 1)) *
      Filled / static_cast<double>(series_.size() * places_);
  // `most` must be at least Least, as std::clamp needs ordered bounds. A place 44.8 pixels wide
  // asks for a mark of about 40.
  return std::clamp(place * 0.9, Least, most);
}

QCategoryAxis* CategorySlots::Axis() const {
  std::vector<QString> names;
  for (const int slider : sliders_) {
    names.push_back(QString::number(slider));
  }
  return CategoryAxis(QStringLiteral("Randomness slider"), names);
}
