/*
 * Defines, at compile time, the columns of the tables made over a sweep's runs: endings, survival,
 * its summary, the statistics over the seeds and the counts a part writes for them. A column joins
 * a name and a description to a function that turns one row into one cell. The functions capture
 * nothing and compute nothing, so a cell can show only what its row already holds. Each array goes
 * through AfterDesign, and its stated length must match its entries: one too many does not
 * compile, one too few leaves a blank column at the end.
 */
#pragma once

#include <array>
#include <string>

#include "CsvColumns.h"
#include "DecimalText.h"
#include "Endings.h"
#include "SeedStats.h"
#include "Survival.h"
#include "SurvivalSummary.h"

// The columns of the tables a sweep makes over its runs, as CsvColumns.h
// has those of its rows.

inline constexpr auto SummaryColumns =
    AfterDesign(std::array<CsvColumn<SummaryRow>, 6>{{
        {"ending",
         "died_out_a, died_out_b, stood_still, cycled or none, each listed",
         [](const SummaryRow& row) { return WordValue(NameOf(row.Ending)); }},
        {"runs", "the design point's runs",
         [](const SummaryRow& row) { return CountValue(row.Runs); }},
        {"count", "its runs that ended so",
         [](const SummaryRow& row) { return CountValue(row.Count); }},
        {"proportion", "count over runs",
         [](const SummaryRow& row) { return RealValue(row.Proportion); }},
        {"low", "the 95 % Wilson interval's lower end",
         [](const SummaryRow& row) { return RealValue(row.Wilson.Low); }},
        {"high", "its upper end",
         [](const SummaryRow& row) { return RealValue(row.Wilson.High); }},
    }});

// With 10 runs, 2 deaths at generation 5 and 1 at generation 9, at_risk is 10 then 8 and survival
// is 0.8 then 0.8 * 7/8 = 0.7. SweepJoin takes only the group, generation and deaths from such
// rows; the other figures are made again from the sums.
inline constexpr auto SurvivalColumns = AfterDesign(std::array<
                                                    CsvColumn<SurvivalRow>, 7>{{
    {"group", "a or b",
     [](const SurvivalRow& row) {
       // The checked lookup throws for a group that has no name instead of reading past the names.
       return WordValue(GroupNames.at(row.Group));
     }},
    {"generation",
     "the start's generation, each at which the group died out in some run, "
     "and the last",
     [](const SurvivalRow& row) { return WholeValue(row.Generation); }},
    {"at_risk", "the runs in which it was alive until then",
     [](const SurvivalRow& row) { return CountValue(row.AtRisk); }},
    {"died", "the runs in which it died out then",
     [](const SurvivalRow& row) { return CountValue(row.Died); }},
    {"survival",
     "the Kaplan-Meier estimate that it is alive after then, a run reaching "
     "the last generation with it alive censored there",
     [](const SurvivalRow& row) { return RealValue(row.Survival); }},
    {"low",
     "the 95 % interval's lower end, from Greenwood's variance on the "
     "log(-log) scale, empty where the estimate is 0, 1 while it is 1",
     [](const SurvivalRow& row) { return RealValue(row.Low); }},
    {"high", "its upper end",
     [](const SurvivalRow& row) { return RealValue(row.High); }},
}});

// For 10 runs from generation 0 to 20, with 2 deaths at 5 and 1 at 9, rmst is 5 * 1 + 4 * 0.8 + 11
// * 0.7 = 15.9. The formula given for rmst_se sums to a variance, 10.9^2 * 2/80 + 7.7^2 * 1/56 =
// 4.03, whose root is about 2.01. The median is empty, as the estimate stays at 0.7.
inline constexpr auto SurvivalSummaryColumns =
    AfterDesign(std::array<CsvColumn<SurvivalSummaryRow>, 8>{{
        {"group", "a or b",
         [](const SurvivalSummaryRow& row) {
           return WordValue(GroupNames.at(row.Group));
         }},
        {"runs", "the design point's runs",
         [](const SurvivalSummaryRow& row) { return CountValue(row.Runs); }},
        {"died", "the runs in which the group died out",
         [](const SurvivalSummaryRow& row) { return CountValue(row.Died); }},
        {"rmst",
         "the restricted mean survival time: the area under the Kaplan-Meier "
         "curve from the start to the last generation, in generations from "
         "the start",
         [](const SurvivalSummaryRow& row) { return RealValue(row.Rmst); }},
        {"rmst_se",
         "its standard error by the Greenwood-type estimator, as R's survRM2: "
         "over the deaths, (area from then to the end)^2 d/(n(n-d))",
         [](const SurvivalSummaryRow& row) { return RealValue(row.RmstSe); }},
        {"median",
         "the median survival: the first generation at which the estimate is "
         "0.5 or less, empty where it is not reached",
         [](const SurvivalSummaryRow& row) { return WholeValue(row.Median); }},
        {"median_low",
         "its 95 % interval's lower end by Brookmeyer and Crowley, on the "
         "log(-log) scale of the survival table's intervals: a generation of "
         "a death, empty where none",
         [](const SurvivalSummaryRow& row) {
           // This end can exist without a median: in the example above the interval at generation
           // 5 already reaches down to about 0.41, below 0.5, so the lower end is 5.
           return WholeValue(row.MedianLow);
         }},
        {"median_high", "its upper end, empty where not reached",
         [](const SurvivalSummaryRow& row) {
           // The interval's upper curve is never below the estimate, so where the median is not
           // reached this is empty too.
           return WholeValue(row.MedianHigh);
         }},
    }});

namespace table_columns {

// The group is a template argument, not a captured value, so one function serves both groups and
// its address can stand in the table where other columns have a lambda.
template <PeopleStats StatsRow::*Group>
TableValue Mean(const StatsRow& row) {
  // The parentheses are needed: without them .Mean would bind to the member pointer before the row
  // is applied.
  return RealValue((row.*Group).Mean);
}
template <PeopleStats StatsRow::*Group>
TableValue Sd(const StatsRow& row) {
  return RealValue((row.*Group).Sd);
}
// The least and the most are numbers of people some run really had, so they are whole; the mean
// and quartiles can fall between two runs.
template <PeopleStats StatsRow::*Group>
TableValue Min(const StatsRow& row) {
  return WholeValue((row.*Group).Min);
}
// For runs with 10, 20, 30 and 40 people the lower quartile lies at place 0.25 * 3 = 0.75 among
// the sorted values, which gives 17.5.
template <PeopleStats StatsRow::*Group>
TableValue Q1(const StatsRow& row) {
  return RealValue((row.*Group).Q1);
}
template <PeopleStats StatsRow::*Group>
TableValue Median(const StatsRow& row) {
  return RealValue((row.*Group).Median);
}
template <PeopleStats StatsRow::*Group>
TableValue Q3(const StatsRow& row) {
  return RealValue((row.*Group).Q3);
}
template <PeopleStats StatsRow::*Group>
TableValue Max(const StatsRow& row) {
  return WholeValue((row.*Group).Max);
}

}  // namespace table_columns

// Group B's seven columns follow the order of group A's and differ only in the member they point
// to, so a change to one group's belongs in the other's too.
inline constexpr auto StatsColumns =
    AfterDesign(std::array<CsvColumn<StatsRow>, 16>{{
        {"generation", "the step generation",
         [](const StatsRow& row) { return WholeValue(row.Generation); }},
        {"runs", "the seeds' runs",
         [](const StatsRow& row) { return CountValue(row.Runs); }},
        {"a_mean", "group A's mean people", table_columns::Mean<&StatsRow::A>},
        {"a_sd", "their sample standard deviation, empty for one run",
         table_columns::Sd<&StatsRow::A>},
        {"a_min", "the least", table_columns::Min<&StatsRow::A>},
        {"a_q1",
         "the lower quartile (linear between the order statistics, as numpy's "
         "default)",
         table_columns::Q1<&StatsRow::A>},
        {"a_median", "the median", table_columns::Median<&StatsRow::A>},
        {"a_q3", "the upper quartile", table_columns::Q3<&StatsRow::A>},
        {"a_max", "the most", table_columns::Max<&StatsRow::A>},
        {"b_mean", "the same of group B", table_columns::Mean<&StatsRow::B>},
        {"b_sd", "", table_columns::Sd<&StatsRow::B>},
        {"b_min", "", table_columns::Min<&StatsRow::B>},
        {"b_q1", "", table_columns::Q1<&StatsRow::B>},
        {"b_median", "", table_columns::Median<&StatsRow::B>},
        {"b_q3", "", table_columns::Q3<&StatsRow::B>},
        {"b_max", "", table_columns::Max<&StatsRow::B>},
    }});

// What a part of a sweep writes for --stats: the counts that merge makes
// the statistics of.
inline constexpr auto PeopleCountColumns =
    AfterDesign(std::array<CsvColumn<PeopleCountRow>, 4>{{
        {"generation", "the step generation",
         [](const PeopleCountRow& row) { return WholeValue(row.Generation); }},
        {"group", "a or b",
         [](const PeopleCountRow& row) {
           // Four runs with 10, 10, 10 and 20 people make two rows for the group, 10 with 3 runs
           // and 20 with 1. Parts can add such counts and still get exact quartiles, which could
           // not be had from the parts' own quartiles.
           return WordValue(GroupNames.at(row.Group));
         }},
        {"people", "a number of the group's people",
         [](const PeopleCountRow& row) { return WholeValue(row.People); }},
        {"runs", "the runs that had that many",
         [](const PeopleCountRow& row) { return CountValue(row.Runs); }},
    }});
