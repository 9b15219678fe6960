#include "AtRiskTable.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QLegend>
#include <QLogValueAxis>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Lines are this many font heights apart.
constexpr double LineSpacing = 1.25;
// The sample of a curve's line before its name, in font heights.
constexpr double SampleLength = 2;

// The table, drawn where the chart's layout has put the plot when it is
// painted: its columns follow the axis however the chart was grown.
class AtRiskItem : public QGraphicsItem {
 public:
  AtRiskItem(QChart* chart, QAbstractSeries* series, std::vector<double> ticks,
             std::vector<AtRiskLine> lines, const QFont& font)
      : QGraphicsItem(chart),
        chart_(chart),
        series_(series),
        ticks_(std::move(ticks)),
        lines_(std::move(lines)),
        font_(font) {}

  QRectF boundingRect() const override {
    return {QPointF(0, 0), chart_->size()};
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
             QWidget* /*widget*/) override {
    const QFontMetricsF metrics(font_);
    const double line = metrics.height() * LineSpacing;
    const QRectF plot = chart_->plotArea();
    // The rows fill the chart's bottom margin, the heading first.
    double top = chart_->size().height() - chart_->margins().bottom();
    const double nameRight = plot.left() - metrics.height();
    painter->setFont(font_);
    painter->setPen(Qt::black);
    const auto text = [&](double x, Qt::Alignment align, const QString& what) {
      const double width = metrics.horizontalAdvance(what);
      const double left = align == Qt::AlignRight     ? x - width
                          : align == Qt::AlignHCenter ? x - width / 2
                                                      : x;
      painter->drawText(QPointF(left, top + metrics.ascent()), what);
    };
    text(nameRight, Qt::AlignRight, QStringLiteral("Runs at risk"));
    for (const AtRiskLine& row : lines_) {
      top += line;
      const double width = metrics.horizontalAdvance(row.Name);
      const double middle = top + metrics.height() / 2;
      QPen pen = row.Pen;
      painter->setPen(pen);
      const double sampleRight = nameRight - width - metrics.height() / 2;
      painter->drawLine(
          QPointF(sampleRight - SampleLength * metrics.height(), middle),
          QPointF(sampleRight, middle));
      painter->setPen(Qt::black);
      text(nameRight, Qt::AlignRight, row.Name);
      for (std::size_t i = 0; i < ticks_.size() && i < row.Counts.size(); ++i) {
        const double x =
            chart_->mapToPosition(QPointF(ticks_[i], 0), series_).x();
        text(x, Qt::AlignHCenter, QString::number(row.Counts[i]));
      }
    }
  }

 private:
  QChart* chart_;
  QAbstractSeries* series_;
  std::vector<double> ticks_;
  std::vector<AtRiskLine> lines_;
  QFont font_;
};

}  // namespace

QSizeF AddAtRiskTable(QChart* chart, QAbstractSeries* series,
                      const std::vector<double>& ticks,
                      std::vector<AtRiskLine> lines) {
  // In pixels, as the chart is laid out: a font in points would be drawn
  // at the picture's resolution, scaled twice.
  QFont font = chart->axes(Qt::Horizontal).front()->labelsFont();
  font.setPixelSize(QFontInfo(font).pixelSize());
  const QFontMetricsF metrics(font);
  double widest = metrics.horizontalAdvance(QStringLiteral("Runs at risk"));
  for (const AtRiskLine& row : lines) {
    widest = std::max(widest, metrics.horizontalAdvance(row.Name) +
                                  (SampleLength + 0.5) * metrics.height());
  }
  // The names stand left of the plot, under the upright axis's labels and
  // title; the margin adds what those leave too narrow.
  const QAbstractAxis* up = chart->axes(Qt::Vertical).front();
  const double axisWidth =
      QFontMetricsF(up->titleFont()).height() +
      QFontMetricsF(up->labelsFont()).horizontalAdvance(QStringLiteral("0.0"));
  const int wider = std::max(
      0, static_cast<int>(std::ceil(widest + metrics.height() - axisWidth)) -
             chart->margins().left());
  const int higher =
      static_cast<int>(std::ceil(metrics.height() * LineSpacing *
                                 (static_cast<double>(lines.size()) + 1.5)));
  QMargins margins = chart->margins();
  margins.setLeft(margins.left() + wider);
  margins.setBottom(margins.bottom() + higher);
  chart->setMargins(margins);
  new AtRiskItem(chart, series, ticks, std::move(lines), font);
  return {static_cast<double>(wider), static_cast<double>(higher)};
}

std::vector<double> TicksOf(const QAbstractAxis* axis) {
  std::vector<double> ticks;
  if (const auto* log = qobject_cast<const QLogValueAxis*>(axis)) {
    const double base = log->base();
    for (double tick = std::pow(
             base, std::ceil(std::log(log->min()) / std::log(base) - 1e-9));
         tick <= log->max() * (1 + 1e-9); tick *= base) {
      ticks.push_back(tick);
    }
  } else if (const auto* linear = qobject_cast<const QValueAxis*>(axis)) {
    const double step = linear->tickInterval();
    for (double tick =
             linear->tickAnchor() +
             std::ceil((linear->min() - linear->tickAnchor()) / step - 1e-9) *
                 step;
         tick <= linear->max() * (1 + 1e-9) + 1e-9; tick += step) {
      ticks.push_back(tick);
    }
  }
  return ticks;
}
