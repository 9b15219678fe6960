#pragma once

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QChart>
#include <QColor>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QString>
#include <QValueAxis>
#include <cstdint>
#include <string>
#include <vector>

#include "ChartLook.h"
#include "Output.h"

// The parts that the lab's charts are made of, and how each is rendered
// and saved.

// Bands strong enough to survive a printer, which drops the palest tints.
constexpr float QuartileOpacity = 0.5F;
constexpr float RangeOpacity = 0.3F;
constexpr double DotSize = 8;

// Renders `chart`, which it then owns, without a display in `format`
// ("png", "svg" or "pdf") into `output`, grown to fit its legend and labels,
// and commits it.
void SaveChart(QChart* chart, const ChartLook& look, Output& output,
               const std::string& format);

// A chart of the series over the axes, titled with what it shows (or the
// look's title) and which run(s) (unless the look drops the subtitle), its
// axes titled as the look says, with the legend below; takes ownership of
// all of them.
QChart* Chart(const QString& what, const std::string& caption,
              const ChartLook& look,
              const std::vector<QAbstractSeries*>& series,
              QAbstractAxis* across, QAbstractAxis* up);

QValueAxis* PeopleAxis(const QString& title, std::int32_t most);

// Generations first..last, on a logarithmic axis from generation 1 where
// `logX`.
QAbstractAxis* GenerationAxis(std::int64_t first, std::int64_t last, bool logX);

template <typename Series>
Series* NamedSeries(const QString& name, const QColor& colour) {
  auto* series = new Series;
  series->setName(name);
  series->setColor(colour);
  return series;
}

// A band between two lines, which it then owns, filled with `colour` at
// `opacity`.
QAreaSeries* Band(QLineSeries* high, QLineSeries* low, const QString& name,
                  QColor colour, float opacity);

// Group A's lines solid, group B's dashed.
QPen GroupPen(const QColor& colour, int group);

// Hides the legend's markers of `series`: a colour named once is enough.
void HideFromLegend(QChart* chart, QAbstractSeries* series);

// A dot at each category: values of categories are not joined by lines.
QScatterSeries* Dots(const QString& name, const QColor& colour);
