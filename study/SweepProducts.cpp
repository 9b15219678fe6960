/*
 * Routes step rows and finished runs into the tallies behind a sweep's tables. SweepProducts fills
 * them run by run. SweepJoin refills them from the parts' tables, taking counts only, since shares
 * and estimates cannot be added.
 */
#include "SweepProducts.h"

#include <utility>

void PointStats::Finish() {
  // With nothing tallied the taker is not called.
  if (tally_.Empty()) {
    return;
  }
  if (counts_ && values_) {
    take_.Values(tally_.TakeValues());
  } else if (counts_) {
    take_.Counts(tally_.TakeCounts());
  } else {
    take_.Rows(tally_.TakeRows());
  }
}

SweepProducts::SweepProducts(const ProductsAsked& asked, StatsTaker stats)
    : asked_(asked), stats_(asked.Part, std::move(stats), asked.Measures) {}

void SweepProducts::Step(const SweepRow& run, const GenerationRow& step) {
  if (asked_.Kept) {
    rows_.Steps.push_back(step);
    // Row has not yet added this run to Finals, so the size is the run's coming place: 0 for the
    // first run's steps.
    rows_.StepRuns.push_back(static_cast<std::uint32_t>(rows_.Finals.size()));
  }
  if (asked_.Stats) {
    stats_.Add(run.Point, step);
  }
}

void SweepProducts::Row(const SweepRow& row) {
  endings_.Add(row);
  survivals_.Add(row);
  if (asked_.Kept) {
    rows_.Finals.push_back(row);
  }
}

void SweepProducts::Finish() { stats_.Finish(); }

void SweepJoin::AddRuns(const DesignPoint& point, std::uint64_t runs) {
  if (runs > 0) {
    survivals_.AddRuns(point, runs);
  }
}

void SweepJoin::Add(const SummaryRow& row) {
  endings_.Add(row.Point, row.Ending, row.Count);
}

void SweepJoin::Add(const SurvivalRow& row) {
  survivals_.AddDeaths(row.Point, row.Group, row.Generation, row.Died);
}
