#pragma once

#include <QChartView>
#include <QIODevice>
#include <QSize>
#include <QString>

// Draws what `view` shows into `device` as a PDF of one page, `size` pixels
// at `dpi` (900 x 560 at 96 dpi is a page of 9.375 x 5.833 inches) and no
// margins, titled `title`. Lines and texts stay vector drawing, and the
// fonts are embedded, so that the page prints at any resolution as it
// looks; a font of 10 points on screen is 10 points on the page.
void RenderPdf(QChartView& view, const QSize& size, int dpi,
               const QString& title, QIODevice& device);
