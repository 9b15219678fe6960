#include <QLineSeries>

#include <algorithm>

#include "ChartAxes.h"
#include "ChartFrame.h"
#include "Charts.h"
#include "PointsShown.h"

namespace {

// One group's curve at one position, as steps, with its band.
struct SurvivalCurve {
  QLineSeries* Estimate;
  QLineSeries* Low;
  QLineSeries* High;
};

SurvivalCurve CurveOf(const PointsShown& shown, const DesignPoint& point,
                      int group, std::int64_t first) {
  const QColor colour = shown.Colour(point);
  auto* estimate = NamedSeries<QLineSeries>(shown.Name(point), colour);
  estimate->setPen(GroupPen(colour, group));
  SurvivalCurve curve{estimate, new QLineSeries, new QLineSeries};
  for (QLineSeries* line : {curve.Estimate, curve.Low, curve.High}) {
    line->append(static_cast<double>(first), 1);
  }
  return curve;
}

// The curve steps down at `row`'s generation; an undefined interval is
// drawn as none.
void StepTo(const SurvivalCurve& curve, const SurvivalRow& row) {
  const auto x = static_cast<double>(row.Generation);
  const double y = row.Survival;
  for (const auto& [line, value] :
       {std::pair{curve.Estimate, y}, std::pair{curve.Low, row.Low.value_or(y)},
        std::pair{curve.High, row.High.value_or(y)}}) {
    line->append(x, line->at(line->count() - 1).y());
    line->append(x, value);
  }
}

}  // namespace

void SaveSurvivalPlot(const std::vector<DesignPoint>& points,
                      const std::vector<SurvivalRow>& rows, std::int64_t first,
                      std::int64_t last, const std::string& caption,
                      const ChartLook& look, Output& output,
                      const std::string& format) {
  // A curve for every point and group, those that nobody died out of too:
  // they stay at 1.
  const PointsShown shown(points);
  std::vector<SurvivalCurve> curves;
  std::vector<std::pair<DesignPoint, int>> keys;  // point and group of each
  for (const DesignPoint& point : points) {
    for (int group = 0; group < static_cast<int>(GroupNames.size()); ++group) {
      if (!look.Drawn(group)) {
        continue;
      }
      keys.emplace_back(point, group);
      curves.push_back(CurveOf(shown, point, group, first));
    }
  }
  for (const SurvivalRow& row : rows) {
    // A row without deaths is the start's or the end's, where every curve
    // begins and ends anyway.
    if (row.Died == 0) {
      continue;
    }
    const auto at =
        std::find(keys.begin(), keys.end(), std::pair{row.Point, row.Group});
    if (at != keys.end()) {
      StepTo(curves[static_cast<std::size_t>(at - keys.begin())], row);
    }
  }
  std::vector<QAbstractSeries*> series;
  std::vector<QAbstractSeries*> bands;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const SurvivalCurve& curve = curves[i];
    for (QLineSeries* line : {curve.Estimate, curve.Low, curve.High}) {
      line->append(static_cast<double>(last), line->at(line->count() - 1).y());
    }
    bands.push_back(Band(curve.High, curve.Low, {}, shown.Colour(keys[i].first),
                         keys[i].second == 0 ? 0.3F : 0.2F));
    series.push_back(bands.back());
  }
  for (const SurvivalCurve& curve : curves) {
    series.push_back(curve.Estimate);
  }
  QChart* chart =
      Chart(look.Group ? QStringLiteral("Survival of group %1 (Kaplan-Meier, "
                                        "95 % bands)")
                             .arg(*look.Group == 0 ? 'A' : 'B')
                       : QStringLiteral("Survival of each group (Kaplan-Meier, "
                                        "95 % bands; group A solid, group B "
                                        "dashed)"),
            caption, look, series, GenerationAxis(first, last, false),
            RoundAxis(QStringLiteral("Share of runs with the group alive"), 0,
                      1, false, false));
  // The legend names each position's colour once.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    HideFromLegend(chart, bands[i]);
    if (keys[i].second != (look.Group ? *look.Group : 0)) {
      HideFromLegend(chart, curves[i].Estimate);
    }
  }
  shown.PlaceLegend(chart);
  SaveChart(chart, look, output, format);
}
