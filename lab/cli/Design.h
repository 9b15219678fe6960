#pragma once

#include <QJsonObject>
#include <cstddef>

#include "CsvRows.h"
#include "DesignPoint.h"
#include "Sweep.h"

// A sweep's design as its outputs' sidecars record it (PlanFacts.h), and its
// design points as the first fields of its rows and tables: the slider, then
// with the mix set-up a_percent and b_percent.

// Whether the runs facts are of the mix set-up.
bool HasMix(const QJsonObject& runs);

// The plan that the runs facts describe, as far as its runs' places go: its
// design points, how many seeds each has, and its shard.
SweepPlan DesignOf(const QJsonObject& runs);

// How many fields a row's design point takes.
inline std::size_t DesignFields(bool mix) { return mix ? 3 : 1; }

// The design point in a row's first fields.
DesignPoint PointField(const CsvRows& rows, const CsvFields& fields, bool mix);
