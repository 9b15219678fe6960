/*
 * Draws the final populations at each design point as a box plot for each group: a bar over the
 * whole range, a box over the quartiles and a mark at the median. The points and the drawn groups
 * settle the layout, which then gives each box its middle and width. Group colours mark the range
 * bars, box outlines and medians throughout, while the box fill changes to the series' colour once
 * there is more than one series. The legend's entries are made apart from the drawn pieces and
 * must follow the same choice of colours.
 */
#include <QLineSeries>
#include <QScatterSeries>

#include <algorithm>

#include "CategoryMarks.h"
#include "CategorySlots.h"
#include "ChartColours.h"
#include "ChartFrame.h"
#include "Charts.h"

namespace {

constexpr double WhiskerWidth = 1.5;

// Group 0 gets the circle and any other value the diamond; the legend and the drawn medians both
// ask here, so they agree.
QScatterSeries::MarkerShape GroupShape(int group) {
  return group == 0 ? QScatterSeries::MarkerShapeCircle
                    : QScatterSeries::MarkerShapeRotatedRectangle;
}

// The colour comes by value, so the caller's own stays opaque and can still be used for the
// border.
QColor Faded(QColor colour, float opacity) {
  colour.setAlphaF(opacity);
  return colour;
}

// The legend's entries for a group: its range, its quartiles' box and its
// median, each drawn as the chart draws it; the boxes filled with the
// group's colour where the series do not take it.
void GroupEntries(int group, bool seriesColoured,
                  std::vector<QAbstractSeries*>& entries) {
  // The three entries hold no points and serve the legend only. `seriesColoured` has to be the
  // same flag that the boxes are filled by, or the legend would show a fill that the chart does
  // not have.
  const QColor colour = GroupColour(group);
  const QString name =
      group == 0 ? QStringLiteral("Group A") : QStringLiteral("Group B");
  auto* range = new QLineSeries;
  range->setName(name + QStringLiteral(" range"));
  range->setPen(QPen(colour, WhiskerWidth));
  QScatterSeries* quartiles =
      Mark(0, 0, seriesColoured ? QColor(Qt::white) : colour,
           QScatterSeries::MarkerShapeRectangle);
  quartiles->clear();
  quartiles->setName(name + QStringLiteral(" quartiles"));
  // The fill is set again after Mark to get the faded colour. White stands for "no colour of the
  // group's own" when the series colour the boxes.
  quartiles->setColor(seriesColoured ? QColor(Qt::white)
                                     : Faded(colour, QuartileOpacity));
  quartiles->setPen(GroupPen(colour, group));
  QScatterSeries* median = Mark(0, 0, colour, GroupShape(group));
  median->clear();
  median->setName(name + QStringLiteral(" median"));
  entries.insert(entries.end(), {range, quartiles, median});
}

}  // namespace

void SaveSweepPlot(const SweepFinals& finals, const std::string& caption,
                   const ChartLook& look, Output& output,
                   const std::string& format) {
  std::vector<DesignPoint> points;
  for (const auto& [point, counts] : finals.points_) {
    points.push_back(point);
  }
  // Each group drawn in a place of its own beside the other's.
  std::vector<int> groups;
  // Only drawn groups take a place. With group B alone, `groups` is {1}, so B stands in slot 0 and
  // no gap is left for A.
  for (const int group : {0, 1}) {
    if (look.Drawn(group)) {
      groups.push_back(group);
    }
  }
  const CategorySlots layout(points, groups.size());
  // One series needs no colour to tell it apart, so the boxes then keep their groups' colours and
  // the legend has no series entries.
  const bool seriesColoured = layout.Series() > 1;
  std::vector<QAbstractSeries*> entries;
  if (seriesColoured) {
    for (std::size_t s = 0; s < layout.Series(); ++s) {
      const QColor colour = SeriesColour(s, layout.Series());
      QScatterSeries* entry =
          Mark(0, 0, colour, QScatterSeries::MarkerShapeRectangle);
      entry->clear();
      entry->setName(layout.SeriesName(s));
      // Faded inside and full at the border, as the boxes are filled, so that the legend's square
      // matches them.
      entry->setColor(Faded(colour, QuartileOpacity));
      entry->setBorderColor(colour);
      entries.push_back(entry);
    }
  }
  for (const int group : groups) {
    GroupEntries(group, seriesColoured, entries);
  }
  const double markSize = layout.MarkSize(look, DotSize);
  std::vector<QAbstractSeries*> drawn;
  for (const auto& [point, counts] : finals.points_) {
    for (std::size_t slot = 0; slot < groups.size(); ++slot) {
      // `slot` gives the place and `group` the data and the look; the two differ when only group B
      // is drawn.
      const int group = groups[slot];
      const PeopleCounts& people = group == 0 ? counts.A : counts.B;
      const QColor own = GroupColour(group);
      const QColor colour =
          seriesColoured ? SeriesColour(layout.SeriesOf(point), layout.Series())
                         : own;
      const double middle = layout.Middle(point, slot);
      const double half = layout.HalfWidth();
      // The quantiles at 0 and 1 are the lowest and highest counts. Half the box's half width
      // keeps the bar's ends narrower than the box.
      drawn.push_back(ErrorBar(middle, half / 2, QuantileOf(people, 0),
                               QuantileOf(people, 1), QPen(own, WhiskerWidth)));
      drawn.push_back(
          Box(middle, half, QuantileOf(people, 0.25), QuantileOf(people, 0.75),
              Faded(colour, QuartileOpacity), GroupPen(own, group)));
      // The median comes last of the three, after the box whose middle it marks.
      QScatterSeries* median =
          Mark(middle, QuantileOf(people, 0.5), own, GroupShape(group));
      median->setMarkerSize(markSize);
      drawn.push_back(median);
    }
  }
  QChart* chart =
      Chart(QStringLiteral("Final populations by randomness slider"), caption,
            look, entries, layout.Axis(),
            PeopleAxis(QStringLiteral("Final people"), finals.most_));
  AddUnnamed(chart, drawn);
  SaveChart(chart, look, output, format);
}
