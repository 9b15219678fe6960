/*
 * Condenses each curve into one row. SurvivalSummaries cuts the table wherever the point or group
 * changes, and SummaryOf passes over each slice twice: backwards for the areas, then forwards for
 * deaths, variance and median. The second pass needs the first, since each death is weighted by
 * the area still to come.
 */
#include "SurvivalSummary.h"

#include <cmath>
#include <cstddef>

#include "Endings.h"

namespace {

// One point and group's curve, rows [begin, end) of the table.
SurvivalSummaryRow SummaryOf(const std::vector<SurvivalRow>& curves,
                             std::size_t begin, std::size_t end) {
  const SurvivalRow& start = curves[begin];
  SurvivalSummaryRow summary{
      .Point = start.Point, .Group = start.Group, .Runs = start.AtRisk};
  // The area after each row, summed from the end.
  std::vector<double> after(end - begin, 0);
  // Survival 1 from 0 to 10 and 0.5 from 10 to 30 gives an area of 10 after the second row and 20
  // after the first.
  for (std::size_t i = end - 1; i > begin; --i) {
    const SurvivalRow& row = curves[i - 1];
    after[i - 1 - begin] =
        after[i - begin] +
        row.Survival *
            static_cast<double>(curves[i].Generation - row.Generation);
  }
  summary.Rmst = after.front();
  double variance = 0;
  double greenwood = 0;
  // Whether the last death seen is inside the median's interval, which the
  // next death then closes.
  bool inside = false;
  for (std::size_t i = begin; i < end; ++i) {
    const SurvivalRow& row = curves[i];
    summary.Died += row.Died;
    if (row.Died == 0) {
      continue;
    }
    if (inside) {
      summary.MedianHigh = row.Generation;
      inside = false;
    }
    if (!summary.Median && row.Survival <= 0.5) {
      summary.Median = row.Generation;
    }
    // Tested after the median and the interval's closing, which this death may still settle;
    // beyond here n - d would be 0 and the logarithm of survival infinite.
    if (row.Died >= row.AtRisk) {
      continue;
    }
    const auto n = static_cast<double>(row.AtRisk);
    const auto d = static_cast<double>(row.Died);
    const double share = d / (n * (n - d));
    greenwood += share;
    variance += after[i - begin] * after[i - begin] * share;
    const double logged = -std::log(row.Survival);
    // The standard error of log(-log S) is sqrt(greenwood) / -log S, hence the factor `logged`.
    const double z = (std::log(logged) - std::log(std::log(2.0))) * logged /
                     std::sqrt(greenwood);
    if (std::abs(z) <= Z95) {
      if (!summary.MedianLow) {
        summary.MedianLow = row.Generation;
      }
      // Another death inside reopens the interval, so an upper end set by this same row is taken
      // back.
      summary.MedianHigh.reset();
      inside = true;
    }
  }
  summary.RmstSe = std::sqrt(variance);
  return summary;
}

}  // namespace

std::vector<SurvivalSummaryRow> SurvivalSummaries(
    const std::vector<SurvivalRow>& curves) {
  std::vector<SurvivalSummaryRow> rows;
  std::size_t begin = 0;
  // Runs one past the last row to close the final curve; an empty table gives no rows.
  for (std::size_t i = 1; i <= curves.size(); ++i) {
    if (i == curves.size() || curves[i].Point != curves[begin].Point ||
        curves[i].Group != curves[begin].Group) {
      rows.push_back(SummaryOf(curves, begin, i));
      begin = i;
    }
  }
  return rows;
}
