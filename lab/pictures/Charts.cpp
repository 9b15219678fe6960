#include "Charts.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QTextDocumentFragment>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "ChartAxes.h"
#include "ChartColours.h"
#include "ChartLabels.h"
#include "OutputDevice.h"

namespace {

constexpr double ScreenDpi = 96;
const QColor GroupAColour = GroupColour(0);
const QColor GroupBColour = GroupColour(1);
// Bands strong enough to survive a printer, which drops the palest tints.
constexpr float QuartileOpacity = 0.5F;
constexpr float RangeOpacity = 0.3F;
constexpr double DotSize = 8;

// How much wider and taller the legend would have to be to show every
// entry whole: Qt's legend cuts a name short ("...") or leaves entries out
// where the room it is given is less than it asks for.
QSizeF LegendShortfall(QChart* chart) {
  QLegend* legend = chart->legend();
  const QSizeF wanted = legend->effectiveSizeHint(Qt::PreferredSize);
  const QRectF given = legend->geometry();
  // A legend wider than its room is laid out past the chart's right edge.
  const double past =
      given.right() + chart->margins().right() - chart->size().width();
  return {std::max({0.0, wanted.width() - given.width(), past}),
          std::max(0.0, wanted.height() - given.height())};
}

// The room the legend's shown entries take, one under the other: the
// longest name beside its marker, and a line for each. Qt's own hint for a
// legend beside the plot is bounded by the room it is given, so it is
// measured here.
QSizeF LegendInColumn(QChart* chart) {
  const QFontMetricsF metrics(chart->legend()->font());
  double widest = 0;
  int shown = 0;
  for (QLegendMarker* marker : chart->legend()->markers()) {
    if (marker->isVisible()) {
      widest = std::max(widest, metrics.horizontalAdvance(marker->label()));
      ++shown;
    }
  }
  // The marker, the margins about it and the legend's own, in lines.
  constexpr double MarkerLines = 3;
  constexpr double RowLines = 1.6;
  const double line = metrics.height();
  return {widest + MarkerLines * line, (shown + 1) * RowLines * line};
}

// Qt measures a text it draws a little wider than its font's metrics say.
constexpr double TextSlack = 1.06;

// How much wider the chart would have to be for its title, and each line of
// the caption under it, whole.
QSizeF TitleShortfall(QChart* chart) {
  const QFontMetricsF metrics(chart->titleFont());
  double widest = 0;
  for (const QString& line : QTextDocumentFragment::fromHtml(chart->title())
                                 .toPlainText()
                                 .split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  return {std::max(0.0, widest * TextSlack + 3 * metrics.height() -
                            chart->size().width()),
          0};
}

// How much wider and taller the plot would have to be for its categories'
// names side by side and its upright axis's title, each whole.
QSizeF AxesShortfall(QChart* chart) {
  const QRectF plot = chart->plotArea();
  double wide = 0;
  double high = 0;
  for (QAbstractAxis* axis : chart->axes()) {
    const QFontMetricsF title(axis->titleFont());
    if (axis->orientation() == Qt::Vertical) {
      high = std::max(high,
                      title.horizontalAdvance(axis->titleText()) * TextSlack +
                          2 * title.height() - plot.height());
    }
    auto* categories = qobject_cast<QCategoryAxis*>(axis);
    if (categories != nullptr && axis->orientation() == Qt::Horizontal) {
      const QFontMetricsF labels(axis->labelsFont());
      double widest = 0;
      for (const QString& label : categories->categoriesLabels()) {
        widest = std::max(widest, labels.horizontalAdvance(label));
      }
      wide = std::max(wide, (widest + labels.height()) * categories->count() -
                                plot.width());
    }
  }
  return {std::max(0.0, wide), std::max(0.0, high)};
}

// The picture's size once the chart in `view`, laid out at `laidOut`, has
// room for its whole legend: a legend below the plot that a row cannot hold
// moves beside it, and the picture grows by what the legend still lacks,
// keeping the plot its size. `size` is the picture's pixels at `laidOut`.
QSize GrownToFit(QChartView& view, QChart* chart, const QSize& laidOut,
                 const QSize& size) {
  QLegend* legend = chart->legend();
  if (legend->alignment() == Qt::AlignBottom &&
      LegendShortfall(chart).width() > 0) {
    legend->setAlignment(Qt::AlignRight);
  }
  if (legend->alignment() == Qt::AlignRight) {
    legend->setMinimumSize(LegendInColumn(chart));
  }
  QApplication::processEvents();
  // Each growth lays the chart out anew, and what fitted may not any more:
  // the legend's own layout, too, takes a pass or two to settle.
  constexpr int Passes = 6;
  for (int pass = 0; pass < Passes; ++pass) {
    const QSizeF more = LegendShortfall(chart)
                            .expandedTo(AxesShortfall(chart))
                            .expandedTo(TitleShortfall(chart));
    // The chart may have grown past the view to its least size.
    const QSize least = chart->size().toSize().expandedTo(view.size());
    if (more.width() <= 0 && more.height() <= 0 && least == view.size()) {
      break;
    }
    view.resize(least + QSize(static_cast<int>(std::ceil(more.width())),
                              static_cast<int>(std::ceil(more.height()))));
    QApplication::processEvents();
  }
  const QSize grown = view.size();
  if (grown == laidOut) {
    return size;
  }
  return {qRound(size.width() * grown.width() / double(laidOut.width())),
          qRound(size.height() * grown.height() / double(laidOut.height()))};
}

void SaveChart(QChart* chart, const ChartLook& look, Output& output,
               const std::string& format) {
  QChartView view(chart);
  view.setRenderHint(QPainter::Antialiasing);
  view.setFrameShape(QFrame::NoFrame);
  // Laid out at the size that the picture has at the screen's resolution,
  // then drawn scaled: at a higher resolution texts and lines grow with it.
  const double scale = look.Dpi / ScreenDpi;
  const QSize laidOut(std::max(1, qRound(look.Size.width() / scale)),
                      std::max(1, qRound(look.Size.height() / scale)));
  view.resize(laidOut);
  // The chart lays out its title, axes and legend only once it is shown and
  // its events are handled; rendered before that it is drawn tiny, its texts
  // cut short.
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
  QApplication::processEvents();
  const QSize size = GrownToFit(view, chart, laidOut, look.Size);
  const QRectF target(QPointF(0, 0), QSizeF(size));
  OutputDevice device(output);
  if (format == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(size);
    svg.setViewBox(target);
    svg.setResolution(look.Dpi);
    svg.setTitle(QTextDocumentFragment::fromHtml(chart->title()).toPlainText());
    QPainter painter;
    if (painter.begin(&svg)) {
      view.render(&painter, target, view.rect(), Qt::IgnoreAspectRatio);
      painter.end();
    }
  } else {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    constexpr double InchesPerMetre = 1 / 0.0254;
    picture.setDotsPerMeterX(qRound(look.Dpi * InchesPerMetre));
    picture.setDotsPerMeterY(qRound(look.Dpi * InchesPerMetre));
    {
      QPainter painter(&picture);
      painter.setRenderHint(QPainter::Antialiasing);
      view.render(&painter, target, view.rect(), Qt::IgnoreAspectRatio);
    }
    picture.save(&device, "PNG");
  }
  device.Check();
  output.Commit();
}

// A chart of the series over the axes, titled with what it shows (or the
// look's title) and which run(s) (unless the look drops the subtitle), its
// axes titled as the look says, with the legend below; takes ownership of
// all of them.
QChart* Chart(const QString& what, const std::string& caption,
              const ChartLook& look,
              const std::vector<QAbstractSeries*>& series,
              QAbstractAxis* across, QAbstractAxis* up) {
  auto* chart = new QChart;
  const QString title =
      look.Title.empty() ? what
                         : QString::fromStdString(look.Title).toHtmlEscaped();
  chart->setTitle(look.Subtitle
                      ? title + QStringLiteral("<br><small>") +
                            QString::fromStdString(caption).toHtmlEscaped() +
                            QStringLiteral("</small>")
                      : title);
  if (!look.XLabel.empty()) {
    across->setTitleText(QString::fromStdString(look.XLabel).toHtmlEscaped());
  }
  if (!look.YLabel.empty()) {
    up->setTitleText(QString::fromStdString(look.YLabel).toHtmlEscaped());
  }
  chart->addAxis(across, Qt::AlignBottom);
  chart->addAxis(up, Qt::AlignLeft);
  for (QAbstractSeries* one : series) {
    chart->addSeries(one);
    one->attachAxis(across);
    one->attachAxis(up);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

QValueAxis* PeopleAxis(const QString& title, std::int32_t most) {
  return RoundAxis(title, 0, std::max(most, 1), true, true);
}

QAbstractAxis* GenerationAxis(std::int64_t first, std::int64_t last,
                              bool logX) {
  const QString generation = QStringLiteral("Generation");
  if (logX) {
    return LogGenerationAxis(generation + QStringLiteral(" (logarithmic)"),
                             static_cast<double>(first),
                             static_cast<double>(last));
  }
  return RoundAxis(generation, static_cast<double>(first),
                   static_cast<double>(last), true, false);
}

template <typename Series>
Series* NamedSeries(const QString& name, const QColor& colour) {
  auto* series = new Series;
  series->setName(name);
  series->setColor(colour);
  return series;
}

// A band between two lines, which it then owns, filled with `colour` at
// `opacity`.
QAreaSeries* Band(QLineSeries* high, QLineSeries* low, const QString& name,
                  QColor colour, float opacity) {
  auto* band = new QAreaSeries(high, low);
  high->setParent(band);
  low->setParent(band);
  band->setName(name);
  colour.setAlphaF(opacity);
  band->setBrush(colour);
  band->setPen(Qt::NoPen);
  return band;
}

QPen GroupPen(const QColor& colour, int group) {
  QPen pen(colour, 2);
  pen.setStyle(group == 0 ? Qt::SolidLine : Qt::DashLine);
  return pen;
}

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
    // Points that share a slider position (other sizes or rules) are told
    // apart by their places.
    byPlace_ = mix_ || std::adjacent_find(points_.begin(), points_.end(),
                                          [](const auto& a, const auto& b) {
                                            return a.Slider == b.Slider;
                                          }) != points_.end();
  }

  const std::vector<DesignPoint>& All() const { return points_; }

  double Place(const DesignPoint& point) const {
    return static_cast<double>(
        std::lower_bound(points_.begin(), points_.end(), point) -
        points_.begin());
  }

  // By slider position alone where that tells the points apart, so that a
  // position keeps its colour from chart to chart; else by place.
  QColor Colour(const DesignPoint& point) const {
    if (!byPlace_) {
      return SeriesColour(static_cast<std::size_t>(point.Slider),
                          BirthChances + 1);
    }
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
  bool byPlace_ = false;
};

// Hides the legend's markers of `series`: a colour named once is enough.
void HideFromLegend(QChart* chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart->legend()->markers(series)) {
    marker->setVisible(false);
  }
}

}  // namespace

PopulationSeries::PopulationSeries(std::int64_t first, std::int64_t last,
                                   bool logX, int columns)
    : first_(first),
      last_(std::max(last, first + 1)),
      logX_(logX),
      groupA_(first, last_, columns,
              logX ? Decimated::Scale::Logarithmic : Decimated::Scale::Linear),
      groupB_(first, last_, columns,
              logX ? Decimated::Scale::Logarithmic : Decimated::Scale::Linear) {
}

void PopulationSeries::Add(std::int64_t generation, std::int32_t groupA,
                           std::int32_t groupB) {
  groupA_.Add(generation, groupA);
  groupB_.Add(generation, groupB);
  most_ = std::max({most_, groupA, groupB});
}

void SavePopulationPlot(const PopulationSeries& series,
                        const std::string& caption, const ChartLook& look,
                        Output& output, const std::string& format) {
  auto* groupA =
      NamedSeries<QLineSeries>(QStringLiteral("Group A"), GroupAColour);
  auto* groupB =
      NamedSeries<QLineSeries>(QStringLiteral("Group B"), GroupBColour);
  for (const auto& [points, line] :
       {std::pair{series.PointsA(), groupA}, {series.PointsB(), groupB}}) {
    for (const Decimated::Point& point : points) {
      line->append(static_cast<double>(point.X), point.Y);
    }
  }
  SaveChart(Chart(QStringLiteral("Populations over the generations"), caption,
                  look, {groupA, groupB},
                  GenerationAxis(series.first_, series.last_, series.logX_),
                  PeopleAxis(QStringLiteral("People"), series.most_)),
            look, output, format);
}

void SweepFinals::Add(const SweepRow& row) {
  Counts& counts = points_[row.Point];
  ++counts.A[row.FinalA];
  ++counts.B[row.FinalB];
  most_ = std::max({most_, row.FinalA, row.FinalB});
}

namespace {

// A band at a category from `low` to `high`, appended to its edges: across
// the category's middle, so that a position alone still shows its band,
// and of no height from one category to the next, so that none runs
// between them.
void AppendAcross(QLineSeries* upper, QLineSeries* lower, double place,
                  double low, double high) {
  constexpr double HalfWidth = 0.3;
  const double left = place - HalfWidth;
  const double right = place + HalfWidth;
  for (const QPointF& corner : {QPointF(left, low), QPointF(left, high),
                                QPointF(right, high), QPointF(right, low)}) {
    upper->append(corner);
  }
  lower->append(left, low);
  lower->append(right, low);
}

// A dot at each category: values of categories are not joined by lines.
QScatterSeries* Dots(const QString& name, const QColor& colour) {
  auto* dots = NamedSeries<QScatterSeries>(name, colour);
  dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  dots->setMarkerSize(DotSize);
  dots->setBorderColor(colour);
  return dots;
}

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
  SpreadOf(finals.points_, &SweepFinals::Counts::A, shown,
           QStringLiteral("Group A"), GroupAColour, series);
  SpreadOf(finals.points_, &SweepFinals::Counts::B, shown,
           QStringLiteral("Group B"), GroupBColour, series);
  SaveChart(Chart(QStringLiteral("Final populations by randomness slider"),
                  caption, look, series, shown.Axis(),
                  PeopleAxis(QStringLiteral("Final people"), finals.most_)),
            look, output, format);
}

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
    if (curves.empty()) {
      first = last = row.Generation;
    }
    first = std::min(first, row.Generation);
    last = std::max(last, row.Generation);
    for (int group = 0; group < 2; ++group) {
      const PeopleStats& stats = group == 0 ? row.A : row.B;
      most = std::max(most, static_cast<std::int32_t>(std::ceil(stats.Q3)));
      auto at = std::find_if(curves.begin(), curves.end(), [&](const Curve& c) {
        return c.Point == row.Point && c.Group == group;
      });
      if (at == curves.end()) {
        auto* median = NamedSeries<QLineSeries>(shown.Name(row.Point),
                                                shown.Colour(row.Point));
        median->setPen(GroupPen(shown.Colour(row.Point), group));
        curves.push_back(
            {row.Point, group, median, new QLineSeries, new QLineSeries});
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
    bands.push_back(Band(curve.High, curve.Low, {}, shown.Colour(curve.Point),
                         curve.Group == 0 ? 0.3F : 0.2F));
    series.push_back(bands.back());
  }
  for (const Curve& curve : curves) {
    series.push_back(curve.Median);
  }
  QChart* chart = Chart(
      QStringLiteral("People over the generations: median and quartiles over "
                     "the seeds (group A solid, group B dashed)"),
      caption, look, series, GenerationAxis(first, last, logX),
      PeopleAxis(QStringLiteral("People"), most));
  for (std::size_t i = 0; i < curves.size(); ++i) {
    HideFromLegend(chart, bands[i]);
    if (curves[i].Group != 0) {
      HideFromLegend(chart, curves[i].Median);
    }
  }
  shown.PlaceLegend(chart);
  SaveChart(chart, look, output, format);
}

void SaveMeasurePlot(const std::vector<MeasurePoint>& rows,
                     const std::string& measure, bool interval, bool logX,
                     const std::string& caption, const ChartLook& look,
                     Output& output, const std::string& format) {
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
  bool any = false;
  for (const MeasurePoint& row : rows) {
    if (logX && row.Generation < 1) {
      continue;
    }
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
      at = curves.end() - 1;
    }
    const auto x = static_cast<double>(row.Generation);
    at->Mean->append(x, row.Mean);
    at->Low->append(x, down);
    at->High->append(x, up);
  }
  std::vector<QAbstractSeries*> series;
  std::vector<QAbstractSeries*> bands;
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
  // has; a chart without a band is Binder's cumulant's.
  QChart* chart =
      Chart(interval ? QStringLiteral("Mean %1 over the seeds, with its 95 % "
                                      "interval")
                           .arg(name)
                     : QStringLiteral("Binder cumulant of the order parameter "
                                      "over the seeds"),
            caption, look, series, GenerationAxis(first, last, logX),
            RoundAxis(name, low, high, false, false));
  for (QAbstractSeries* band : bands) {
    HideFromLegend(chart, band);
  }
  shown.PlaceLegend(chart);
  SaveChart(chart, look, output, format);
}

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
      Chart(QStringLiteral("Survival of each group (Kaplan-Meier, 95 % bands; "
                           "group A solid, group B dashed)"),
            caption, look, series, GenerationAxis(first, last, false),
            RoundAxis(QStringLiteral("Share of runs with the group alive"), 0,
                      1, false, false));
  // The legend names each position's colour once.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    HideFromLegend(chart, bands[i]);
    if (keys[i].second != 0) {
      HideFromLegend(chart, curves[i].Estimate);
    }
  }
  shown.PlaceLegend(chart);
  SaveChart(chart, look, output, format);
}
