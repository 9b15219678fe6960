#include <QLineSeries>
#include <QScatterSeries>

#include <algorithm>
#include <array>

#include "ChartColours.h"
#include "ChartFrame.h"
#include "Charts.h"
#include "PointsShown.h"

void SweepFinals::Add(const SweepRow& row) {
  Counts& counts = points_[row.Point];
  ++counts.A[row.FinalA];
  ++counts.B[row.FinalB];
  most_ = std::max({most_, row.FinalA, row.FinalB});
}

namespace {

// One group's median dots and its two bands, added to `series`.
void SpreadOf(const std::map<DesignPoint, SweepFinals::Counts>& points,
              PeopleCounts SweepFinals::Counts::*group,
              const PointsShown& shown, const QString& name,
              const QColor& colour, std::vector<QAbstractSeries*>& series) {
  QScatterSeries* median = Dots(name + QStringLiteral(" median"), colour);
  std::array<QLineSeries*, 4> edges{};  // least, lower, upper quartile, most
  for (QLineSeries*& edge : edges) {
    edge = new QLineSeries;
  }
  for (const auto& [point, counts] : points) {
    const double place = shown.Place(point);
    const PeopleCounts& finals = counts.*group;
    AppendAcross(edges[3], edges[0], place, QuantileOf(finals, 0),
                 QuantileOf(finals, 1));
    AppendAcross(edges[2], edges[1], place, QuantileOf(finals, 0.25),
                 QuantileOf(finals, 0.75));
    median->append(place, QuantileOf(finals, 0.5));
  }
  series.push_back(Band(edges[3], edges[0], name + QStringLiteral(" range"),
                        colour, RangeOpacity));
  series.push_back(Band(edges[2], edges[1], name + QStringLiteral(" quartiles"),
                        colour, QuartileOpacity));
  series.push_back(median);
}

}  // namespace
void SaveSweepPlot(const SweepFinals& finals, const std::string& caption,
                   const ChartLook& look, Output& output,
                   const std::string& format) {
  std::vector<DesignPoint> points;
  for (const auto& [point, counts] : finals.points_) {
    points.push_back(point);
  }
  const PointsShown shown(points);
  std::vector<QAbstractSeries*> series;
  if (look.Drawn(0)) {
    SpreadOf(finals.points_, &SweepFinals::Counts::A, shown,
             QStringLiteral("Group A"), GroupColour(0), series);
  }
  if (look.Drawn(1)) {
    SpreadOf(finals.points_, &SweepFinals::Counts::B, shown,
             QStringLiteral("Group B"), GroupColour(1), series);
  }
  SaveChart(Chart(QStringLiteral("Final populations by randomness slider"),
                  caption, look, series, shown.Axis(),
                  PeopleAxis(QStringLiteral("Final people"), finals.most_)),
            look, output, format);
}
