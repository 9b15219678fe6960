#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Advance.h"
#include "DesignPoint.h"
#include "Endings.h"
#include "SeedStats.h"
#include "Survival.h"
#include "SurvivalSummary.h"
#include "SweepRow.h"

// The tables a sweep makes of its runs, made here once for every front end:
// the finals and the steps (where kept), the summary, the survival and the
// statistics over the seeds, or for a part of a sweep (a shard) the counts
// behind its statistics, which the whole's are made from (SweepJoin).
//
// The protocol: make SweepProducts with what is asked, tell it every step
// row and every run as RunSweep hands them out (Step, then Row, a run at a
// time in the sweep's order), then call Finish once. The statistics go to
// the StatsTaker a design point at a time, as soon as the point's runs are
// all in (the runs come points then seeds), so that a writer holds one
// point's at a time; the summary and the survival, a few rows a design
// point, are held whole and read after Finish.

// Where the statistics go: the whole sweep's rows, or a part's counts: the
// people's, or where the rows have measures every column's (Values).
struct StatsTaker {
  std::function<void(std::vector<StatsRow>&&)> Rows;
  std::function<void(std::vector<PeopleCountRow>&&)> Counts;
  std::function<void(std::vector<ValueCountRow>&&)> Values;
};

// The people and the measures over the seeds of one design point at a
// time, handed to the taker when the point changes and at Finish: the one place
// a point's end is seen. `counts`: the taker is given counts (a part's) instead
// of rows; `measures`: what the step rows measure.
class PointStats {
 public:
  PointStats(bool counts, StatsTaker take, MeasureSet measures = {})
      : counts_(counts),
        values_(measures.Any()),
        take_(std::move(take)),
        tally_(MeasureColumnsOf(measures)) {}

  void Add(const DesignPoint& point, const GenerationRow& step) {
    Reach(point);
    tally_.Add(point, step);
  }
  void Add(const PeopleCountRow& count) {
    Reach(count.Point);
    tally_.Add(count);
  }
  bool Add(const ValueCountRow& count) {
    Reach(count.Point);
    return tally_.Add(count);
  }
  // Hands on the last point's.
  void Finish();

 private:
  void Reach(const DesignPoint& point) {
    if (!tally_.Empty() && tally_.Point() != point) {
      Finish();
    }
  }

  bool counts_;
  bool values_;
  StatsTaker take_;
  SeedStatsTally tally_;
};

// What a sweep's products are to be.
struct ProductsAsked {
  bool Kept = false;    // hold the finals and the steps
  bool Stats = false;   // the statistics (the runs have step rows)
  bool Part = false;    // a shard: the statistics as counts
  MeasureSet Measures;  // what the step rows measure
};

// The finals and steps held: a run's row each, and the step rows, each
// with its run's place among the finals.
struct SweepRows {
  std::vector<SweepRow> Finals;
  std::vector<GenerationRow> Steps;
  std::vector<std::uint32_t> StepRuns;
};

class SweepProducts {
 public:
  SweepProducts(const ProductsAsked& asked, StatsTaker stats);

  void Step(const SweepRow& run, const GenerationRow& step);
  void Row(const SweepRow& row);
  void Finish();

  std::vector<SummaryRow> Summary() const { return endings_.Rows(); }
  std::vector<SurvivalRow> Survival(const FollowUp& span) const {
    return survivals_.Rows(span);
  }
  std::vector<SurvivalSummaryRow> SurvivalSummary(const FollowUp& span) const {
    return SurvivalSummaries(Survival(span));
  }
  // The finals and steps kept; then none are.
  SweepRows TakeRows() { return std::exchange(rows_, {}); }

 private:
  ProductsAsked asked_;
  EndingTally endings_;
  SurvivalTally survivals_;
  PointStats stats_;
  SweepRows rows_;
};

// The whole sweep's summary, survival and statistics from its parts'
// tables, as one machine makes them: the counts are added, then the shares,
// estimates and statistics are made from the sums. Each part's rows are
// given in shard order, and the statistics go to `stats` a design point at
// a time (a point's counts are contiguous over the parts). The survival
// needs each part's runs at each point (AddRuns: RunsByPoint of its
// design), as its table counts only the runs at risk and the deaths; its
// summary is made from the joined survival. `measures`: what the parts'
// step rows measure, whose counts come as ValueCountRow (false where a
// row's column is none of theirs).
class SweepJoin {
 public:
  explicit SweepJoin(StatsTaker stats, MeasureSet measures = {})
      : stats_(false, std::move(stats), measures) {}

  void AddRuns(const DesignPoint& point, std::uint64_t runs);
  void Add(const SummaryRow& row);
  void Add(const SurvivalRow& row);
  void Add(const PeopleCountRow& count) { stats_.Add(count); }
  bool Add(const ValueCountRow& count) { return stats_.Add(count); }
  void Finish() { stats_.Finish(); }

  std::vector<SummaryRow> Summary() const { return endings_.Rows(); }
  std::vector<SurvivalRow> Survival(const FollowUp& span) const {
    return survivals_.Rows(span);
  }
  std::vector<SurvivalSummaryRow> SurvivalSummary(const FollowUp& span) const {
    return SurvivalSummaries(Survival(span));
  }

 private:
  EndingTally endings_;
  SurvivalTally survivals_;
  PointStats stats_;
};
