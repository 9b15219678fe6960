#pragma once

#include <QPointF>
#include <cstdint>
#include <utility>
#include <vector>

#include "Survival.h"
#include "SweepRow.h"

// The Kaplan-Meier curves of a survival table as a chart draws them: steps
// from survival 1 at the start of the axis to the end of follow-up, the
// places where runs left the risk set still alive (censored), and the runs
// at risk along the way.

// One group's curve at one design point.
struct SurvivalPath {
  DesignPoint Point;
  int Group = 0;  // in GroupNames
  // The estimate and its 95 % interval, as steps: level until a generation
  // with deaths, then down at it; an undefined interval is drawn as none.
  std::vector<QPointF> Estimate;
  std::vector<QPointF> Low;
  std::vector<QPointF> High;
  // On the estimate, where runs were censored: at the end of follow-up
  // where some were still at risk, and at a row after which the risk set
  // falls by more than its deaths.
  std::vector<QPointF> Censored;
  // Each row's generation and runs at risk, in generation order.
  std::vector<std::pair<std::int64_t, std::uint64_t>> AtRisk;
};

// A path for every point of `points` and group, in that order (those that
// nobody died out of too: they stay at 1), over first..last. `from` is
// where the axis starts (first, or generation 1 on a logarithmic axis):
// deaths before it are in the level the curve starts at.
std::vector<SurvivalPath> SurvivalPaths(const std::vector<DesignPoint>& points,
                                        const std::vector<SurvivalRow>& rows,
                                        std::int64_t from, std::int64_t last);

// The runs at risk at `generation` on `path`: those of its first row at or
// after it (no row there: none).
std::uint64_t AtRiskAt(const SurvivalPath& path, std::int64_t generation);
