#include "CategoryMarks.h"

#include <QLegend>
#include <QLegendMarker>
#include <array>

#include "ChartFrame.h"

QLineSeries* ErrorBar(double middle, double half, double low, double high,
                      const QPen& pen) {
  auto* bar = new QLineSeries;
  // One stroke that goes back on itself: caps at both ends and the bar
  // between them.
  for (const QPointF& at :
       {QPointF(middle - half, low), QPointF(middle + half, low),
        QPointF(middle, low), QPointF(middle, high),
        QPointF(middle - half, high), QPointF(middle + half, high)}) {
    bar->append(at);
  }
  bar->setPen(pen);
  return bar;
}

QAreaSeries* Box(double middle, double half, double low, double high,
                 const QColor& fill, const QPen& outline) {
  auto* top = new QLineSeries;
  top->append(middle - half, high);
  top->append(middle + half, high);
  auto* bottom = new QLineSeries;
  bottom->append(middle - half, low);
  bottom->append(middle + half, low);
  auto* box = new QAreaSeries(top, bottom);
  top->setParent(box);
  bottom->setParent(box);
  box->setBrush(fill);
  box->setPen(outline);
  return box;
}

QScatterSeries* Mark(double middle, double value, const QColor& colour,
                     QScatterSeries::MarkerShape shape) {
  auto* mark = Dots({}, colour);
  mark->setMarkerShape(shape);
  // A darker rim keeps a mark seen on a box of its own colour.
  mark->setBorderColor(colour.darker(160));
  mark->append(middle, value);
  return mark;
}

QScatterSeries::MarkerShape SeriesShape(std::size_t index) {
  constexpr std::array<QScatterSeries::MarkerShape, 6> Shapes{
      QScatterSeries::MarkerShapeCircle,
      QScatterSeries::MarkerShapeRectangle,
      QScatterSeries::MarkerShapeTriangle,
      QScatterSeries::MarkerShapeRotatedRectangle,
      QScatterSeries::MarkerShapeStar,
      QScatterSeries::MarkerShapePentagon};
  return Shapes.at(index % Shapes.size());
}

void AddUnnamed(QChart* chart, const std::vector<QAbstractSeries*>& drawn) {
  // The entries show the marks' shapes, which tell series or groups apart.
  chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  // In a column: a legend in a row that holds hidden entries asks for less
  // room than its shown ones take, and would cut their names short; a
  // column's room is measured from the shown ones alone.
  chart->legend()->setAlignment(Qt::AlignRight);
  const QList<QAbstractAxis*> axes = chart->axes();
  for (QAbstractSeries* one : drawn) {
    chart->addSeries(one);
    for (QAbstractAxis* axis : axes) {
      one->attachAxis(axis);
    }
    for (QLegendMarker* marker : chart->legend()->markers(one)) {
      marker->setVisible(false);
    }
  }
}
