#pragma once

#include <QChart>
#include <QColor>
#include <QPointF>
#include <vector>

// The marks of a survival chart's runs censored still alive: a "+" at each
// place, in its curve's colour, drawn as lines (so that a PDF or SVG keeps
// it vector) where the chart's layout has put the place when it is painted.

struct CensorMark {
  QPointF At;  // generation and share, on the axes `series` is drawn against
  QColor Colour;
};

// The "+" marks over the chart's curves, their places on the axes of
// `series`; the chart owns them.
void AddCensorMarks(QChart* chart, QAbstractSeries* series,
                    std::vector<CensorMark> marks);

// The mark's arm, from its middle, in the chart's pixels.
inline constexpr double CensorMarkArm = 5.5;
