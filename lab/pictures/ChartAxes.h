#pragma once

#include <QCategoryAxis>
#include <QLogValueAxis>
#include <QString>
#include <QValueAxis>
#include <vector>

// The axes of the lab's charts: fitted to the data, with ticks at round
// numbers (1, 2 or 5 times a power of ten), whole where the values are.

// The round step that cuts `span` into at most `most` parts; at least 1
// where `whole`.
double RoundStep(double span, int most, bool whole);

// An axis over low..high (high > low once widened), its ticks at the
// multiples of a round step. `fromZero` widens it to the next tick above
// high, for counts that start at zero.
QValueAxis* RoundAxis(const QString& title, double low, double high, bool whole,
                      bool fromZero);

// Generations first..last (last > first once widened) on a logarithmic
// axis, from generation max(1, first).
QLogValueAxis* LogGenerationAxis(const QString& title, double first,
                                 double last);

// An axis of categories, the first at 0 and each next one place on, each
// labelled with its name: the slider positions a sweep has, however few.
QCategoryAxis* CategoryAxis(const QString& title,
                            const std::vector<QString>& names);
