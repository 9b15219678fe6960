/*
 * Draws one dot with an interval bar for each summary row: the row's share of runs that came to
 * one ending, with its Wilson interval. The endings found among the rows are gathered first, in
 * the order of EndingNames, and an ending's position in that list fixes where its marks stand
 * beside the others of the same design point. The legend is built from separate series without
 * points, and the drawn bars and dots join the chart afterwards through AddUnnamed.
 */
#include <QScatterSeries>

#include <algorithm>

#include "CategoryMarks.h"
#include "CategorySlots.h"
#include "ChartAxes.h"
#include "ChartColours.h"
#include "ChartFrame.h"
#include "ChartLabels.h"
#include "Charts.h"

namespace {

constexpr double BarWidth = 1.5;

}  // namespace

void SaveEndingsPlot(const std::vector<SummaryRow>& rows,
                     const std::string& caption, const ChartLook& look,
                     Output& output, const std::string& format) {
  // Every ending the rows have, none that no run had left out: a share of
  // 0 with its interval says as much as any other.
  std::vector<std::size_t> shown;
  for (std::size_t ending = 0; ending < EndingNames.size(); ++ending) {
    if (std::any_of(rows.begin(), rows.end(), [&](const SummaryRow& row) {
          return row.Ending == EndingNames[ending].Reason;
        })) {
      shown.push_back(ending);
    }
  }
  std::vector<DesignPoint> points;
  for (const SummaryRow& row : rows) {
    points.push_back(row.Point);
  }
  // The slots are divided by the number of endings shown, so the place given to Middle further
  // down has to be an index into `shown` and not into EndingNames.
  const CategorySlots layout(points, shown.size());
  const bool several = layout.Series() > 1;
  std::vector<QAbstractSeries*> entries;
  for (const std::size_t ending : shown) {
    QScatterSeries* entry = Mark(0, 0, EndingColour(ending), SeriesShape(0));
    // Clearing the point leaves a series with a look and a name for the legend but nothing to plot
    // at (0, 0).
    entry->clear();
    entry->setName(EndingLabel(EndingNames[ending].Reason));
    entries.push_back(entry);
  }
  if (several) {
    // The series told apart by their marks' shapes, the endings by colour.
    for (std::size_t s = 0; s < layout.Series(); ++s) {
      QScatterSeries* entry = Mark(0, 0, Qt::white, SeriesShape(s));
      // White with a black border, so that the entry speaks for the shape alone and is not taken
      // for an ending's colour.
      entry->setBorderColor(Qt::black);
      entry->clear();
      entry->setName(layout.SeriesName(s));
      entries.push_back(entry);
    }
  }
  const double markSize = layout.MarkSize(look, DotSize);
  std::vector<QAbstractSeries*> drawn;
  for (const SummaryRow& row : rows) {
    // With `shown` holding 0 and 2, a row of ending 2 gets place 1, while its colour is still
    // looked up by 2, as in the legend.
    const std::size_t place = static_cast<std::size_t>(
        std::find_if(shown.begin(), shown.end(),
                     [&](std::size_t ending) {
                       return EndingNames[ending].Reason == row.Ending;
                     }) -
        shown.begin());
    const QColor colour = EndingColour(shown[place]);
    const double middle = layout.Middle(row.Point, place);
    drawn.push_back(ErrorBar(middle, layout.HalfWidth(), row.Wilson.Low,
                             row.Wilson.High, QPen(colour, BarWidth)));
    QScatterSeries* mark = Mark(middle, row.Proportion, colour,
                                SeriesShape(layout.SeriesOf(row.Point)));
    mark->setMarkerSize(markSize);
    drawn.push_back(mark);
  }
  QValueAxis* share =
      RoundAxis(QStringLiteral("Share of runs"), 0, 1, false, false);
  // A little room below 0 and above 1, so that a mark there is seen whole.
  constexpr double Room = 0.04;
  share->setRange(-Room, 1 + Room);
  QChart* chart = Chart(QStringLiteral("How the runs ended, by randomness "
                                       "slider (95 % Wilson intervals)"),
                        caption, look, entries, layout.Axis(), share);
  AddUnnamed(chart, drawn);
  SaveChart(chart, look, output, format);
}
