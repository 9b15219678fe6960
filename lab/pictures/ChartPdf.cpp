/*
 * Replays the view's drawing through a painter onto a single PDF page, sized so that one pixel of
 * `size` is one dot at `dpi`.
 */
#include "ChartPdf.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

void RenderPdf(QChartView& view, const QSize& size, int dpi,
               const QString& title, QIODevice& device) {
  // Pixels become points by 72 / dpi: 900 pixels at 96 dpi make 675 points.
  constexpr double PointsPerInch = 72;
  QPdfWriter pdf(&device);
  pdf.setResolution(dpi);
  pdf.setTitle(title);
  pdf.setCreator(QStringLiteral("tolvane-lab"));
  // An exact size: a fuzzy match would snap a page near a paper size to it.
  const QPageSize page(QSizeF(size.width() * PointsPerInch / dpi,
                              size.height() * PointsPerInch / dpi),
                       QPageSize::Point, QString(), QPageSize::ExactMatch);
  // Without margins the painter's origin is the page's corner, where the target begins.
  pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(),
                                QPageLayout::Point));
  QPainter painter;
  if (painter.begin(&pdf)) {
    painter.setRenderHint(QPainter::Antialiasing);
    view.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), view.rect(),
                Qt::IgnoreAspectRatio);
    painter.end();
  }
}
