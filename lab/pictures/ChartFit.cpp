#include "ChartFit.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>

namespace {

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
  // Qt lays the title out between the chart's margins: those widened past
  // a new chart's (for a table beside the plot) leave it less room.
  static const QMargins usual = QChart().margins();
  const QMargins margins = chart->margins();
  const double room = chart->size().width() - (margins.left() - usual.left()) -
                      (margins.right() - usual.right());
  return {std::max(0.0, widest * TextSlack + 3 * metrics.height() - room), 0};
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

// Whether Qt has cut a text of the chart short ("..."), as laid out: an
// axis's tick label where the room it gives the labels is too small, a
// legend name a row cannot hold. The title and the axes' titles, which may
// be the user's own words, are measured apart (TitleShortfall,
// AxesShortfall), and not judged here.
bool AnyTextCut(QChartView& view, QChart* chart) {
  QStringList own{
      QTextDocumentFragment::fromHtml(chart->title()).toPlainText()};
  for (QAbstractAxis* axis : chart->axes()) {
    own.append(
        QTextDocumentFragment::fromHtml(axis->titleText()).toPlainText());
  }
  const QList<QGraphicsItem*> items = view.scene()->items();
  return std::any_of(items.begin(), items.end(), [&](QGraphicsItem* item) {
    const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (text == nullptr || !text->isVisibleTo(nullptr)) {
      return false;
    }
    const QString shown = text->toPlainText();
    return (shown.endsWith(QStringLiteral("...")) ||
            shown.endsWith(QChar(0x2026))) &&
           !own.contains(shown);
  });
}

// What a picture that still cuts a text short grows by, each pass.
constexpr double Growth = 0.15;

}  // namespace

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
  constexpr int Passes = 10;
  for (int pass = 0; pass < Passes; ++pass) {
    QSizeF more = LegendShortfall(chart)
                      .expandedTo(AxesShortfall(chart))
                      .expandedTo(TitleShortfall(chart));
    // What the measures above miss, Qt's own cuts show.
    if (more.width() <= 0 && more.height() <= 0 && AnyTextCut(view, chart)) {
      more = QSizeF(view.size()) * Growth;
    }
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
