#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "DesignPoint.h"
#include "Survival.h"

// Each group's survival over a sweep's runs in a few numbers, by design
// point: the restricted mean survival time and the median, made from the
// Kaplan-Meier curve of the survival table (SurvivalTally::Rows).

struct SurvivalSummaryRow {
  DesignPoint Point;
  int Group = 0;  // in GroupNames
  std::uint64_t Runs = 0;
  std::uint64_t Died = 0;  // the runs in which the group died out
  // The area under the curve from the start to the last generation: the
  // generations the group lives, on average, counted from the start.
  double Rmst = 0;
  // Its standard error: the sum over the deaths at generations t of
  // (area under the curve from t to the end)^2 d / (n (n - d)), the
  // Greenwood-type estimator without a small-sample factor; a death of
  // every run at risk adds nothing.
  double RmstSe = 0;
  // The first generation at which the estimate is 0.5 or less, if any,
  // and its 95 % interval by Brookmeyer and Crowley's method: the
  // generations of deaths whose estimate's log(-log) does not differ from
  // that of 0.5 by more than 1.96 of its standard errors, from the first
  // of them to the next death after the last of them (none where there is
  // none: the end not reached).
  std::optional<std::int64_t> Median;
  std::optional<std::int64_t> MedianLow;
  std::optional<std::int64_t> MedianHigh;
};

// A row for each point and group of `curves`, in their order; each point
// and group's rows are contiguous and in generation order, from the start
// to the last generation, as SurvivalTally::Rows makes them.
std::vector<SurvivalSummaryRow> SurvivalSummaries(
    const std::vector<SurvivalRow>& curves);
