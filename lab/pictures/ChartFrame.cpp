#include "ChartFrame.h"

#include <QApplication>
#include <QChartView>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextDocumentFragment>

#include <algorithm>

#include "ChartAxes.h"
#include "ChartFit.h"
#include "ChartPdf.h"
#include "OutputDevice.h"

namespace {

constexpr double ScreenDpi = 96;

}  // namespace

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
  const QString title =
      QTextDocumentFragment::fromHtml(chart->title()).toPlainText();
  if (format == "pdf") {
    RenderPdf(view, size, look.Dpi, title, device);
  } else if (format == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    // The generator writes each text's size for its own resolution, inside
    // the scaling the view is rendered with: at the screen's, the two make
    // the picture's, and the page's size in millimetres is the chart's as
    // laid out, which is the picture's at `look.Dpi`.
    svg.setSize(view.size());
    svg.setViewBox(target);
    svg.setResolution(qRound(ScreenDpi));
    svg.setTitle(title);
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

// Hides the legend's markers of `series`: a colour named once is enough.
void HideFromLegend(QChart* chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart->legend()->markers(series)) {
    marker->setVisible(false);
  }
}

// A dot at each category: values of categories are not joined by lines.
QScatterSeries* Dots(const QString& name, const QColor& colour) {
  auto* dots = NamedSeries<QScatterSeries>(name, colour);
  dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  dots->setMarkerSize(DotSize);
  dots->setBorderColor(colour);
  return dots;
}
