#pragma once

#include <QJsonObject>
#include <cstddef>
#include <optional>

#include "CsvRows.h"
#include "DesignPoint.h"
#include "SweepDesign.h"

// A sweep's design as its outputs' sidecars record it (PlanFacts.h), and its
// design points as the first fields of its rows and tables: the slider, then
// with the mix set-up a_percent and b_percent.

// Whether the runs facts are of the mix set-up.
bool HasMix(const QJsonObject& runs);

// The design that the runs facts describe: its design points, how many
// seeds each has, and its shard.
SweepDesign DesignOf(const QJsonObject& runs);

// The runs facts with their seeds said one way: a list of at least two
// seeds in one step (as the lab writes the seeds it was given listed) as
// the span of that step (as the module writes them), so that the parts of
// one sweep compare equal however their seeds were spelt.
QJsonObject SeedsAsSpan(QJsonObject runs);

// How many fields a row's design point takes.
inline std::size_t DesignFields(bool mix) { return mix ? 3 : 1; }

// Where a row's design point is: the slider's column, and with the mix
// set-up those of a_percent and b_percent.
struct DesignColumns {
  std::size_t Slider = 0;
  std::optional<std::size_t> APercent;
  std::optional<std::size_t> BPercent;
};

// The design point in a row's first fields, or in its `columns`.
DesignPoint PointField(const CsvRows& rows, const CsvFields& fields, bool mix);
DesignPoint PointField(const CsvRows& rows, const CsvFields& fields,
                       const DesignColumns& columns);
