#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DesignPoint.h"
#include "Endings.h"
#include "SeedStats.h"
#include "Survival.h"
#include "SweepRow.h"

// A shard's rows as bytes, so that a part made in another process (an
// executor's worker) can be joined with the others: the rows that a merge
// takes from a part (its finals and step rows, its runs by design point,
// its summary, survival and counts), nothing of its plan, which the caller
// makes again from the same parameters. The bytes are for the same build
// only: they begin with its id, and a part of another build is refused.

struct PartRows {
  std::vector<std::pair<DesignPoint, std::uint64_t>> RunsAt;
  std::vector<SweepRow> Finals;
  std::vector<GenerationRow> Steps;
  std::vector<std::uint32_t> StepRuns;
  std::vector<SummaryRow> Summary;
  std::vector<SurvivalRow> Survival;
  std::vector<PeopleCountRow> Counts;
  std::vector<ValueCountRow> Values;
};

std::string BytesOf(const PartRows& rows, std::string_view build);

// The rows that BytesOf wrote. Throws std::invalid_argument for bytes that
// are not a part's of this build, cut short or with a column no step row
// has.
PartRows PartRowsOf(std::string_view bytes, std::string_view build);
