/*
 * Draws the median number of people over the generations as a line, with a band between the
 * quartiles, for each design point and drawn group. One pass over the rows builds the curves and
 * finds the range of generations and the highest upper quartile for the axes. Bands and medians
 * then go to the chart, and the legend is cut down to one entry for each point. As nothing is
 * sorted here, a point's rows need to come in order of generation.
 */
#include <QLineSeries>

#include <algorithm>
#include <cmath>

#include "ChartFrame.h"
#include "Charts.h"
#include "PointsShown.h"

void SaveSpreadPlot(const std::vector<StatsRow>& rows, bool logX,
                    const std::string& caption, const ChartLook& look,
                    Output& output, const std::string& format) {
  // A median line and a quartile band for each position and group, in the
  // order the positions come.
  struct Curve {
    DesignPoint Point;
    int Group;
    QLineSeries* Median;
    QLineSeries* Low;
    QLineSeries* High;
  };
  std::vector<DesignPoint> points;
  for (const StatsRow& row : rows) {
    points.push_back(row.Point);
  }
  const PointsShown shown(points);
  std::vector<Curve> curves;
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int32_t most = 0;
  for (const StatsRow& row : rows) {
    // A logarithmic axis has no place for generation 0.
    if (logX && row.Generation < 1) {
      continue;
    }
    // No curve yet means no row used yet, so the range starts at this row and not at 0: rows from
    // 500 to 900 give an axis over just those.
    if (curves.empty()) {
      first = last = row.Generation;
    }
    first = std::min(first, row.Generation);
    last = std::max(last, row.Generation);
    for (int group = 0; group < 2; ++group) {
      // A group left out adds neither a curve nor its counts to `most`, so the axis fits what is
      // drawn.
      if (!look.Drawn(group)) {
        continue;
      }
      const PeopleStats& stats = group == 0 ? row.A : row.B;
      // Rounded up, so that the whole number is never below the band's top: an upper quartile of
      // 12.25 counts as 13.
      most = std::max(most, static_cast<std::int32_t>(std::ceil(stats.Q3)));
      auto at = std::find_if(curves.begin(), curves.end(), [&](const Curve& c) {
        return c.Point == row.Point && c.Group == group;
      });
      if (at == curves.end()) {
        auto* median = NamedSeries<QLineSeries>(shown.Name(row.Point),
                                                shown.Colour(row.Point));
        // The colour tells the point and the pen's style the group, so both groups of a point
        // share a colour.
        median->setPen(GroupPen(shown.Colour(row.Point), group));
        curves.push_back(
            {row.Point, group, median, new QLineSeries, new QLineSeries});
        // Growing the vector may have moved its storage, which would leave the old `at` dangling.
        at = curves.end() - 1;
      }
      const auto x = static_cast<double>(row.Generation);
      at->Median->append(x, stats.Median);
      at->Low->append(x, stats.Q1);
      at->High->append(x, stats.Q3);
    }
  }
  std::vector<QAbstractSeries*> series;
  std::vector<QAbstractSeries*> bands;
  for (const Curve& curve : curves) {
    // Group B's band is the fainter, so that the two can be told apart where they overlap in the
    // same colour.
    bands.push_back(Band(curve.High, curve.Low, {}, shown.Colour(curve.Point),
                         curve.Group == 0 ? 0.3F : 0.2F));
    series.push_back(bands.back());
  }
  for (const Curve& curve : curves) {
    series.push_back(curve.Median);
  }
  QChart* chart = Chart(
      look.Group ? QStringLiteral("People of group %1 over the generations: "
                                  "median and quartiles over the seeds")
                       .arg(*look.Group == 0 ? 'A' : 'B')
                 : QStringLiteral("People over the generations: median and "
                                  "quartiles over the seeds (group A solid, "
                                  "group B dashed)"),
      caption, look, series, GenerationAxis(first, last, logX),
      PeopleAxis(QStringLiteral("People"), most));
  // `bands` was filled in the order of `curves`, so one index serves both.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    HideFromLegend(chart, bands[i]);
    // One entry for each point, whichever groups are drawn.
    if (curves[i].Group != (look.Group ? *look.Group : 0)) {
      // With both groups drawn, group A's medians keep their entries and B's lose them; with group
      // B alone, B's are kept.
      HideFromLegend(chart, curves[i].Median);
    }
  }
  shown.PlaceLegend(chart);
  SaveChart(chart, look, output, format);
}
