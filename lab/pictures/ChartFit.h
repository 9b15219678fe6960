#pragma once

#include <QChart>
#include <QChartView>
#include <QSize>

// The picture's size once the chart in `view`, laid out at `laidOut`, has
// room for its whole legend: a legend below the plot that a row cannot hold
// moves beside it, and the picture grows by what the legend still lacks,
// keeping the plot its size. `size` is the picture's pixels at `laidOut`.
QSize GrownToFit(QChartView& view, QChart* chart, const QSize& laidOut,
                 const QSize& size);
