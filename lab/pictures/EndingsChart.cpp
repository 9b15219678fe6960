#include <QLineSeries>
#include <QScatterSeries>

#include <algorithm>

#include "ChartAxes.h"
#include "ChartFrame.h"
#include "ChartLabels.h"
#include "Charts.h"
#include "PointsShown.h"

void SaveEndingsPlot(const std::vector<SummaryRow>& rows,
                     const std::string& caption, const ChartLook& look,
                     Output& output, const std::string& format) {
  std::vector<DesignPoint> points;
  for (const SummaryRow& row : rows) {
    points.push_back(row.Point);
  }
  const PointsShown shown(points);
  std::vector<QAbstractSeries*> series;
  for (std::size_t ending = 0; ending < EndingNames.size(); ++ending) {
    const EndedBecause reason = EndingNames[ending].Reason;
    const bool had = std::any_of(rows.begin(), rows.end(), [&](const auto& r) {
      return r.Ending == reason && r.Count > 0;
    });
    if (!had) {
      continue;
    }
    const QColor colour = QColor::fromHsv(
        static_cast<int>(ending) * 300 / static_cast<int>(EndingNames.size()),
        220, 190);
    QScatterSeries* share = Dots(EndingLabel(reason), colour);
    auto* low = new QLineSeries;
    auto* high = new QLineSeries;
    for (const SummaryRow& row : rows) {
      if (row.Ending == reason) {
        const double x = shown.Place(row.Point);
        share->append(x, row.Proportion);
        AppendAcross(high, low, x, row.Wilson.Low, row.Wilson.High);
      }
    }
    series.push_back(Band(high, low, {}, colour, RangeOpacity));
    series.push_back(share);
  }
  QChart* chart =
      Chart(QStringLiteral("How the runs ended, by randomness slider (95 % "
                           "Wilson bands)"),
            caption, look, series, shown.Axis(),
            RoundAxis(QStringLiteral("Share of runs"), 0, 1, false, false));
  for (QAbstractSeries* one : series) {
    if (one->type() == QAbstractSeries::SeriesTypeArea) {
      HideFromLegend(chart, one);
    }
  }
  SaveChart(chart, look, output, format);
}
