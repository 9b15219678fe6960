#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "AtRiskTable.h"
#include "CensorMarks.h"
#include "ChartAxes.h"
#include "ChartFrame.h"
#include "Charts.h"
#include "PointsShown.h"
#include "SurvivalPaths.h"

namespace {

// The share axis a little past 0 and 1, so that a curve at either is drawn
// inside the plot and not under its frame; ticks 0 to 1.
constexpr double SharePadding = 0.02;
// The generation axis as much past each end (a share of its span, or of
// its decades), so that a curve's start and its censoring mark at the end
// stand clear of the frame.
constexpr double GenerationPadding = 0.015;
// The resolution a chart is laid out at: the picture's pixels are the
// chart's times its Dpi over this.
constexpr double ScreenDpi = 96;

QLineSeries* LineOf(const std::vector<QPointF>& points) {
  auto* line = new QLineSeries;
  line->append(QList<QPointF>(points.begin(), points.end()));
  return line;
}

QAbstractAxis* PaddedGenerationAxis(std::int64_t first, std::int64_t last,
                                    bool logX) {
  QAbstractAxis* axis = GenerationAxis(first, last, logX);
  if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
    const double factor = std::pow(log->max() / log->min(), GenerationPadding);
    log->setRange(log->min() / factor, log->max() * factor);
  } else if (auto* linear = qobject_cast<QValueAxis*>(axis)) {
    const double pad = (linear->max() - linear->min()) * GenerationPadding;
    linear->setRange(linear->min() - pad, linear->max() + pad);
  }
  return axis;
}

QValueAxis* ShareAxis() {
  QValueAxis* axis = RoundAxis(
      QStringLiteral("Share of runs with the group alive"), 0, 1, false, false);
  axis->setRange(-SharePadding, 1 + SharePadding);
  axis->setTickAnchor(0);
  return axis;
}

}  // namespace

void SaveSurvivalPlot(const std::vector<DesignPoint>& points,
                      const std::vector<SurvivalRow>& rows, std::int64_t first,
                      std::int64_t last, const SurvivalLook& survival,
                      const std::string& caption, const ChartLook& look,
                      Output& output, const std::string& format) {
  const PointsShown shown(points);
  // A logarithmic axis has no place for generation 0.
  const std::int64_t from =
      survival.LogX ? std::max<std::int64_t>(1, first) : first;
  std::vector<SurvivalPath> paths =
      SurvivalPaths(shown.All(), rows, from, std::max(last, from));
  std::erase_if(
      paths, [&](const SurvivalPath& path) { return !look.Drawn(path.Group); });
  std::vector<QAbstractSeries*> series;
  std::vector<QAbstractSeries*> bands;
  std::vector<QAbstractSeries*> curves;
  std::vector<CensorMark> marks;
  for (const SurvivalPath& path : paths) {
    const QColor colour = shown.Colour(path.Point);
    bands.push_back(Band(LineOf(path.High), LineOf(path.Low), {}, colour,
                         path.Group == 0 ? 0.3F : 0.2F));
    QLineSeries* curve = LineOf(path.Estimate);
    curve->setName(shown.Name(path.Point));
    curve->setPen(GroupPen(colour, path.Group));
    curves.push_back(curve);
    for (const QPointF& at : path.Censored) {
      marks.push_back({at, colour});
    }
  }
  // The legend explains the mark once, in words beside no marker of its
  // own: a marker is drawn as an image, which would not stay vector.
  auto* censored = NamedSeries<QScatterSeries>(
      QStringLiteral("+ Censored: runs still alive"), Qt::transparent);
  censored->setBorderColor(Qt::transparent);
  // No wider than a legend's square: a marker of Qt's own size would take
  // the room the longest name was measured for.
  censored->setMarkerSize(2 * CensorMarkArm);
  for (const auto* kind : {&bands, &curves}) {
    series.insert(series.end(), kind->begin(), kind->end());
  }
  series.push_back(censored);
  QAbstractAxis* across =
      PaddedGenerationAxis(first, std::max(last, from), survival.LogX);
  QChart* chart =
      Chart(look.Group ? QStringLiteral("Survival of group %1 (Kaplan-Meier, "
                                        "95 % bands)")
                             .arg(*look.Group == 0 ? 'A' : 'B')
                       : QStringLiteral("Survival of each group (Kaplan-Meier, "
                                        "95 % bands; group A solid, group B "
                                        "dashed)"),
            caption, look, series, across, ShareAxis());
  // The legend names each position's colour once.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    HideFromLegend(chart, bands[i]);
    if (paths[i].Group != (look.Group ? *look.Group : 0)) {
      HideFromLegend(chart, curves[i]);
    }
  }
  for (QLegendMarker* marker : chart->legend()->markers(censored)) {
    marker->setShape(QLegend::MarkerShapeFromSeries);
  }
  if (!curves.empty()) {
    AddCensorMarks(chart, curves.front(), std::move(marks));
  }
  // Beside the plot: a row below would hold the mark's entry only cut
  // short once the positions fill it.
  chart->legend()->setAlignment(Qt::AlignRight);
  ChartLook grown = look;
  if (survival.AtRisk && !curves.empty()) {
    const std::vector<double> ticks = TicksOf(across);
    std::vector<AtRiskLine> lines;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      AtRiskLine line{
          .Name = shown.Name(paths[i].Point) + QStringLiteral(", group ") +
                  QString::fromLatin1(
                      GroupNames.at(static_cast<std::size_t>(paths[i].Group)))
                      .toUpper(),
          .Pen = GroupPen(shown.Colour(paths[i].Point), paths[i].Group)};
      for (const double tick : ticks) {
        line.Counts.push_back(
            AtRiskAt(paths[i], static_cast<std::int64_t>(std::llround(tick))));
      }
      lines.push_back(std::move(line));
    }
    const QSizeF more =
        AddAtRiskTable(chart, curves.front(), ticks, std::move(lines));
    const double scale = look.Dpi / ScreenDpi;
    grown.Size += QSize(static_cast<int>(std::ceil(more.width() * scale)),
                        static_cast<int>(std::ceil(more.height() * scale)));
  }
  SaveChart(chart, grown, output, format);
}
