#pragma once

#include <QAbstractSeries>
#include <QAreaSeries>
#include <QChart>
#include <QColor>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QString>
#include <vector>

// What a categorical chart draws at one place of a category: each a series
// of its own, so that nothing it draws reaches the next place or category,
// and none named in the legend, which names them by entries of their own.

// A vertical bar from `low` to `high` at `middle`, capped `half` to each
// side.
QLineSeries* ErrorBar(double middle, double half, double low, double high,
                      const QPen& pen);

// A box from `low` to `high`, `half` to each side of `middle`, filled with
// `fill` and outlined with `outline`.
QAreaSeries* Box(double middle, double half, double low, double high,
                 const QColor& fill, const QPen& outline);

// A marker at (`middle`, `value`) filled with `colour`.
QScatterSeries* Mark(double middle, double value, const QColor& colour,
                     QScatterSeries::MarkerShape shape);

// The marker shape of the `index`th of several series (they repeat after
// six).
QScatterSeries::MarkerShape SeriesShape(std::size_t index);

// Adds the drawn series to `chart` after `Chart` made it, on its axes, and
// hides them from its legend, whose entries it shows in the shapes of
// their marks.
void AddUnnamed(QChart* chart, const std::vector<QAbstractSeries*>& drawn);
