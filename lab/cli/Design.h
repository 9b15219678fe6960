#pragma once

#include <QJsonObject>
#include <cstddef>
#include <optional>

#include "CsvRows.h"
#include "DesignPoint.h"
#include "SweepDesign.h"

// A sweep's design as its outputs' sidecars record it (PlanFacts.h), and its
// design points as the first fields of its rows and tables: the slider, then
// with the mix set-up a_percent and b_percent, then over sizes width and
// height, then over each of the rule's thresholds its column.

// The design that the runs facts describe: its design points, how many
// seeds each has, and its shard; facts without sizes or thresholds are of
// the window's alone.
SweepDesign DesignOf(const QJsonObject& runs);

// The axes that the runs facts' design sweeps.
inline SweptAxes AxesOf(const QJsonObject& runs) {
  return AxesOf(DesignOf(runs));
}

// The runs facts with their seeds said one way: a list of at least two
// seeds in one step (as the lab writes the seeds it was given listed) as
// the span of that step (as the module writes them), so that the parts of
// one sweep compare equal however their seeds were spelt.
QJsonObject SeedsAsSpan(QJsonObject runs);

// Where a row's design point is: the slider's column, and those of the axes
// the design sweeps; the others have the design's one value each, which
// Fixed holds.
struct DesignColumns {
  std::size_t Slider = 0;
  std::optional<std::size_t> APercent;
  std::optional<std::size_t> BPercent;
  std::optional<std::size_t> Width;
  std::optional<std::size_t> Height;
  std::optional<std::size_t> ASurvivesWith;
  std::optional<std::size_t> BDiesWith;
  DesignPoint Fixed;
};

// The design's columns where they are a row's first fields, in their order.
DesignColumns LeadingColumns(const SweepDesign& design);

// The design point in a row's `columns`.
DesignPoint PointField(const CsvRows& rows, const CsvFields& fields,
                       const DesignColumns& columns);
