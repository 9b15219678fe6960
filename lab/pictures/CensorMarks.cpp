/*
 * Draws plus signs over a chart from a graphics item that is the chart's child. The item keeps the
 * marks in the series's axis values and maps them to pixels at each painting, so `series` must
 * stay alive and on the chart as long as the item is painted.
 */
#include "CensorMarks.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

// Above the series, which the chart draws at its own levels.
constexpr double AboveTheSeries = 10;
constexpr double StrokeOfArm = 1 / 3.0;

class CensorMarksItem : public QGraphicsItem {
 public:
  CensorMarksItem(QChart* chart, QAbstractSeries* series,
                  std::vector<CensorMark> marks)
      : QGraphicsItem(chart),
        chart_(chart),
        series_(series),
        marks_(std::move(marks)) {
    setZValue(AboveTheSeries);
  }

  QRectF boundingRect() const override {
    // The item stays at its parent's origin, so the chart's own coordinates, which mapToPosition
    // returns, serve here unchanged.
    return {QPointF(0, 0), chart_->size()};
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
             QWidget* /*widget*/) override {
    for (const CensorMark& mark : marks_) {
      const QPointF at = chart_->mapToPosition(mark.At, series_);
      // One path a mark, both arms of it.
      QPainterPath plus;
      plus.moveTo(at.x(), at.y() - CensorMarkArm);
      plus.lineTo(at.x(), at.y() + CensorMarkArm);
      plus.moveTo(at.x() - CensorMarkArm, at.y());
      plus.lineTo(at.x() + CensorMarkArm, at.y());
      // The stroke is 5.5 / 3, about 1.8 pixels; flat caps end each arm exactly at CensorMarkArm.
      painter->setPen(QPen(mark.Colour, CensorMarkArm * StrokeOfArm,
                           Qt::SolidLine, Qt::FlatCap));
      painter->setBrush(Qt::NoBrush);
      painter->drawPath(plus);
    }
  }

 private:
  QChart* chart_;
  QAbstractSeries* series_;
  std::vector<CensorMark> marks_;
};

}  // namespace

void AddCensorMarks(QChart* chart, QAbstractSeries* series,
                    std::vector<CensorMark> marks) {
  // Owned by the chart, as its child.
  new CensorMarksItem(chart, series, std::move(marks));
}
