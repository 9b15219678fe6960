/*
 * Turns a survival table into the step curves, censoring marks and at-risk counts that a chart
 * draws, one path for each point and group. SurvivalPaths sorts the rows by path and generation,
 * and Follow then walks each path's rows once. AtRiskAt reads the counts afterwards and relies on
 * that order. A path without rows runs level at 1.
 */
#include "SurvivalPaths.h"

#include <algorithm>
#include <map>

namespace {

// Steps `line` to `value` at `x`: level from its last point, then down.
void StepTo(std::vector<QPointF>& line, double x, double value) {
  // Needs a line that already has a point, which Follow sees to by starting each of them at
  // `from`.
  line.emplace_back(x, line.back().y());
  line.emplace_back(x, value);
}

// Each of the path's rows in turn, its curve grown by them.
void Follow(SurvivalPath& path, const std::vector<const SurvivalRow*>& rows,
            std::int64_t from, std::int64_t last) {
  // The level at the axis's start, after any deaths before it.
  double estimate = 1;
  double low = 1;
  double high = 1;
  for (const SurvivalRow* row : rows) {
    // The rows are in order, so the last death before the start sets the level. With deaths at 10
    // and 40 and a start at 50, the curve begins at the survival of 40.
    if (row->Generation < from && row->Died > 0) {
      estimate = row->Survival;
      low = row->Low.value_or(estimate);
      high = row->High.value_or(estimate);
    }
  }
  const auto start = static_cast<double>(from);
  path.Estimate = {{start, estimate}};
  path.Low = {{start, low}};
  path.High = {{start, high}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SurvivalRow& row = *rows[i];
    path.AtRisk.emplace_back(row.Generation, row.AtRisk);
    // A row before the axis is moved to its start, so that a censoring mark from there is not
    // placed off the chart.
    const auto x = static_cast<double>(std::max(row.Generation, from));
    if (row.Died > 0 && row.Generation >= from) {
      StepTo(path.Estimate, x, row.Survival);
      StepTo(path.Low, x, row.Low.value_or(row.Survival));
      StepTo(path.High, x, row.High.value_or(row.Survival));
    }
    // Those at risk after this row's deaths. The smaller of the two is taken off because the
    // numbers are unsigned and would wrap below 0.
    const std::uint64_t left = row.AtRisk - std::min(row.Died, row.AtRisk);
    const std::uint64_t next = i + 1 < rows.size() ? rows[i + 1]->AtRisk : 0;
    // More left than the next row counts means that some were censored in between: 10 at risk, 2
    // died and 5 at the next row leaves 3, shown by one mark. After the last row, whoever is left
    // counts as censored.
    if (left > next) {
      path.Censored.emplace_back(x, row.Survival);
    }
  }
  const auto end = static_cast<double>(last);
  for (std::vector<QPointF>* line : {&path.Estimate, &path.Low, &path.High}) {
    // Carries each line on level to the axis's end, since the last step may come long before it.
    line->emplace_back(end, line->back().y());
  }
}

}  // namespace

std::vector<SurvivalPath> SurvivalPaths(const std::vector<DesignPoint>& points,
                                        const std::vector<SurvivalRow>& rows,
                                        std::int64_t from, std::int64_t last) {
  std::vector<SurvivalPath> paths;
  // The pointers lead into `rows`, so they hold only while the caller's table does; the paths
  // returned keep none of them.
  std::map<std::pair<DesignPoint, int>, std::vector<const SurvivalRow*>> own;
  for (const DesignPoint& point : points) {
    for (int group = 0; group < static_cast<int>(GroupNames.size()); ++group) {
      paths.push_back({.Point = point, .Group = group});
      // Makes an empty entry for each path, so that the search below finds only what was asked for
      // and drops rows of other points.
      own[{point, group}];
    }
  }
  for (const SurvivalRow& row : rows) {
    const auto at = own.find({row.Point, row.Group});
    if (at != own.end()) {
      at->second.push_back(&row);
    }
  }
  for (SurvivalPath& path : paths) {
    // A curve's rows, whichever order the table has them in.
    std::vector<const SurvivalRow*>& its = own[{path.Point, path.Group}];
    std::stable_sort(its.begin(), its.end(), [](const auto* a, const auto* b) {
      return a->Generation < b->Generation;
    });
    Follow(path, its, from, last);
  }
  return paths;
}

std::uint64_t AtRiskAt(const SurvivalPath& path, std::int64_t generation) {
  // The first row at or after the generation tells how many were still at risk: with 10 at 100 and
  // 7 at 250, generation 200 gives 7 and 251 gives 0.
  const auto at =
      std::find_if(path.AtRisk.begin(), path.AtRisk.end(),
                   [&](const auto& row) { return row.first >= generation; });
  return at == path.AtRisk.end() ? 0 : at->second;
}
