#include "ChartAxes.h"

#include <algorithm>
#include <array>
#include <cmath>

double RoundStep(double span, int most, bool whole) {
  if (!(span > 0)) {
    return 1;
  }
  const double least = span / most;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  // Stands where even 5 * power is too small: span 7000 in 8 parts needs 875, so 1000.
  double step = 10 * power;
  for (const double multiple : {1.0, 2.0, 5.0}) {
    if (multiple * power >= least * (1 - 1e-9)) {
      step = multiple * power;
      break;
    }
  }
  return whole ? std::max(1.0, std::round(step)) : step;
}

QValueAxis* RoundAxis(const QString& title, double low, double high, bool whole,
                      bool fromZero) {
  constexpr int MostTicks = 8;
  if (!(high > low)) {
    high = low + 1;
  }
  const double step = RoundStep(high - low, MostTicks, whole);
  if (fromZero) {
    high = std::ceil(high / step - 1e-9) * step;
  }
  double anchor = std::ceil(low / step) * step;
  // Qt finds each tick by adding the step to the one before, so the tick at
  // zero may come out a hair below it and read "-0.0": below zero the ticks
  // move up by a ten-millionth of a step, which no pixel shows, and the
  // range's top by twice that, so that its last tick stays.
  if (anchor < 0) {
    constexpr double Nudge = 1e-7;
    anchor += step * Nudge;
    high += 2 * step * Nudge;
  }
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(low, high);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(anchor);
  axis->setTickInterval(step);
  const int decimals =
      whole ? 0 : std::max(0, static_cast<int>(-std::floor(std::log10(step))));
  axis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) +
                       QStringLiteral("f"));
  return axis;
}

QLogValueAxis* LogGenerationAxis(const QString& title, double first,
                                 double last) {
  auto* axis = new QLogValueAxis;
  axis->setTitleText(title);
  axis->setBase(10);
  axis->setLabelFormat(QStringLiteral("%g"));
  const double low = std::max(1.0, first);
  axis->setRange(low, std::max(last, low + 1));
  return axis;
}

QCategoryAxis* CategoryAxis(const QString& title,
                            const std::vector<QString>& names) {
  auto* axis = new QCategoryAxis;
  axis->setTitleText(title);
  axis->setStartValue(-0.5);
  for (std::size_t i = 0; i < names.size(); ++i) {
    axis->append(names[i], static_cast<double>(i) + 0.5);
  }
  // Category i spans i - 0.5 to i + 0.5; without names the range still has width 1.
  axis->setRange(
      -0.5, std::max<double>(0.5, static_cast<double>(names.size()) - 0.5));
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
  return axis;
}
