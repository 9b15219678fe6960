#pragma once

#include <QChart>
#include <QColor>
#include <QPen>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <vector>

// The runs at risk under a survival chart, as papers print them under a
// Kaplan-Meier chart: a row for each curve, named with a sample of its
// line, and its number at each of the generation axis's ticks, each under
// its tick.

struct AtRiskLine {
  QString Name;
  QPen Pen;                           // the curve's
  std::vector<std::uint64_t> Counts;  // at each tick
};

// Puts the table under `chart`'s plot, its columns at `ticks` (generations
// on the axis `series` is drawn against), and gives it room: the chart's
// margins grow by what the table takes, and so must the picture, by the
// size it returns (in the chart's pixels), to keep the plot's. With the
// legend beside the plot, the table stands right under the generation axis.
QSizeF AddAtRiskTable(QChart* chart, QAbstractSeries* series,
                      const std::vector<double>& ticks,
                      std::vector<AtRiskLine> lines);

// The generations at the ticks of a generation axis, linear or
// logarithmic, within its range.
std::vector<double> TicksOf(const QAbstractAxis* axis);
