/*
 * Draws a measure over the generations, one line for each design point with a band around it. One
 * pass over the rows makes a curve when its point first turns up, appends to it, and widens the
 * ranges that the axes are later made from. The values arrive already summarised, and `summary`
 * chooses only the title. Rows are not sorted here, so each point's rows need to come in order of
 * generation for its line to run from left to right.
 */
#include <QLineSeries>

#include <algorithm>

#include "ChartAxes.h"
#include "ChartFrame.h"
#include "Charts.h"
#include "PointsShown.h"

void SaveMeasurePlot(const std::vector<MeasurePoint>& rows,
                     const std::string& measure, MeasureSummary summary,
                     bool logX, const std::string& caption,
                     const ChartLook& look, Output& output,
                     const std::string& format) {
  std::vector<DesignPoint> points;
  for (const MeasurePoint& row : rows) {
    points.push_back(row.Point);
  }
  const PointsShown shown(points);
  // A mean line and an interval band for each point, in the order the
  // points come.
  struct Curve {
    DesignPoint Point;
    QLineSeries* Mean;
    QLineSeries* Low;
    QLineSeries* High;
  };
  std::vector<Curve> curves;
  std::int64_t first = 0;
  std::int64_t last = 0;
  double low = 0;
  double high = 0;
  // Tells the first row used from the later ones. Without it the starting zeros would count as
  // data, and rows from generation 500 to 900 would get an axis from 0.
  bool any = false;
  for (const MeasurePoint& row : rows) {
    // A logarithmic axis has no place for generation 0. The row is passed over before it can touch
    // the ranges or start a curve, so a point with no later row gets no line.
    if (logX && row.Generation < 1) {
      continue;
    }
    // A missing bound falls back to the mean, which closes the band on that side: a mean of 3 with
    // only a High of 5 gives a band from 3 to 5.
    const double down = row.Low.value_or(row.Mean);
    const double up = row.High.value_or(row.Mean);
    if (!any) {
      first = last = row.Generation;
      low = down;
      high = up;
      any = true;
    }
    first = std::min(first, row.Generation);
    last = std::max(last, row.Generation);
    low = std::min(low, down);
    high = std::max(high, up);
    auto at = std::find_if(curves.begin(), curves.end(), [&](const Curve& c) {
      return c.Point == row.Point;
    });
    if (at == curves.end()) {
      auto* mean = NamedSeries<QLineSeries>(shown.Name(row.Point),
                                            shown.Colour(row.Point));
      mean->setPen(GroupPen(shown.Colour(row.Point), 0));
      curves.push_back({row.Point, mean, new QLineSeries, new QLineSeries});
      // The push may have moved the vector's storage, so `at` is taken afresh.
      at = curves.end() - 1;
    }
    const auto x = static_cast<double>(row.Generation);
    // All three lines get a point at the same x, which keeps the band's edges in step with the
    // line.
    at->Mean->append(x, row.Mean);
    at->Low->append(x, down);
    at->High->append(x, up);
  }
  std::vector<QAbstractSeries*> series;
  std::vector<QAbstractSeries*> bands;
  // Two passes put all the bands ahead of all the lines in the list, so that no point's band comes
  // after another point's line.
  for (const Curve& curve : curves) {
    bands.push_back(Band(curve.High, curve.Low, {}, shown.Colour(curve.Point),
                         RangeOpacity));
    series.push_back(bands.back());
  }
  for (const Curve& curve : curves) {
    series.push_back(curve.Mean);
  }
  const QString name = QString::fromStdString(measure);
  // The column's name as it stands, so that the title names what the file
  // has.
  const QString title =
      summary == MeasureSummary::Mean
          ? QStringLiteral("Mean %1 over the seeds, with its 95 % interval")
                .arg(name)
      : summary == MeasureSummary::Median
          ? QStringLiteral("Median %1 over the seeds, with its quartiles")
                .arg(name)
          : QStringLiteral(
                "Binder cumulant of the order parameter over the "
                "seeds");
  QChart* chart =
      Chart(title, caption, look, series, GenerationAxis(first, last, logX),
            RoundAxis(name, low, high, false, false));
  // Hiding needs the chart that holds the series, so it waits until the chart is made. The lines
  // stay in the legend and name the points.
  for (QAbstractSeries* band : bands) {
    HideFromLegend(chart, band);
  }
  shown.PlaceLegend(chart);
  SaveChart(chart, look, output, format);
}
