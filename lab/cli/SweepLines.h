#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Sweep.h"

// What a line of a sweep's --csv and --steps must be, as far as the plan
// decides it without running the sweep, for the lines an interrupted sweep
// kept: its number of fields, its run's design point and seed, the
// generation, a count or a word where the columns hold one, and finals that
// agree with each other (a group that died out has nobody at the end, a
// run that stood still has the period 1). Each returns what is wrong with
// `text`, line `line` below the header (from 0), for a message ("its seed
// should be 7"); empty where it may be the line the sweep writes there.

// How many lines each run has in --steps.
std::uint64_t StepLinesPerRun(const SweepPlan& plan);

std::string CsvLineFault(const SweepPlan& plan, std::uint64_t line,
                         std::string_view text);
std::string StepsLineFault(const SweepPlan& plan, std::uint64_t line,
                           std::string_view text);
