#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CsvColumns.h"
#include "LongTableColumns.h"
#include "SweepPlan.h"
#include "SweepRow.h"

// The lines of a sweep's --csv, --steps and long tables, the one place of their
// form: the sweep writes them so, and --resume checks those an interrupted
// sweep kept against them.
class SweepLines {
 public:
  explicit SweepLines(const SweepPlan& plan);

  std::string RowsHeader() const;
  std::string StepsHeader() const;
  // A run's line in --csv, and each of its steps' in --steps, without the
  // line's end.
  std::string Row(const SweepRow& row) const;
  std::string StepLine(const SweepRow& run, const GenerationRow& step) const;
  // How many lines each run has in --steps.
  std::uint64_t StepsPerRun() const;

  // A long table's header, and its lines at a step row, each ended.
  std::string LongHeader(LongTable table) const;
  std::string LongLines(LongTable table, const SweepRow& run,
                        const GenerationRow& step) const;
  // What every line of run `run` of the plan's part (from 0) begins with in
  // a long table: its design point and seed.
  std::string LongRunStart(std::uint64_t run) const;
  // What is wrong with a long table's line, as StepFault says it, but for
  // its run, which FindResumePoint follows by LongRunStart.
  std::string LongFault(LongTable table, std::string_view text) const;

  // What is wrong with `text`, line `line` below the header (from 0), as
  // far as the plan decides it without running the sweep: its number of
  // fields, its run's design point and seed, the generation, a count, a
  // decimal or a word where the columns hold one, and finals that agree
  // with each other (a group that died out has nobody at the end, a run
  // that stood still has the period 1). For a message ("its seed should be
  // 7"); empty where it may be the line the sweep writes there.
  std::string RowFault(std::uint64_t line, std::string_view text) const;
  std::string StepFault(std::uint64_t line, std::string_view text) const;

  // Run `run` of the plan's part (from 0) made again: its --csv line and
  // then its --steps lines, each ended, as the sweep writes them.
  struct RunLines {
    std::string Row;
    std::string Steps;
    std::array<std::string, LongTableCount> Long;  // by LongTable
  };
  RunLines Remade(std::uint64_t run) const;

 private:
  std::string RunFault(std::uint64_t run,
                       const std::vector<std::string_view>& fields) const;

  SweepPlan plan_;
  std::vector<CsvColumn<SweepRow>> runColumns_;
  std::vector<CsvColumn<GenerationRow>> stepColumns_;
};
