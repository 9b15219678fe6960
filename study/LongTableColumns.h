#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Advance.h"
#include "CsvColumns.h"
#include "Groups.h"
#include "StepValues.h"

// The long tables of a sweep's step rows: each step row gives a table some
// rows (LongEntry, which the row carries), written after the run's design
// point and seed (RunKeyColumns) as the step rows are. Every long table
// goes the one way: its columns here, its rows from LongRowsOf.

// A row of a long table: its step's generation and one entry of the step.
struct LongRow {
  std::int64_t Generation = 0;
  LongEntry Entry;
};

namespace long_columns {

inline TableValue Generation(const LongRow& row) {
  return WholeValue(row.Generation);
}
inline TableValue Group(const LongRow& row) {
  return WordValue(GroupNames.at(row.Entry.Group));
}
inline TableValue Key(const LongRow& row) { return WholeValue(row.Entry.Key); }
inline TableValue Real(const LongRow& row) {
  return RealValue(row.Entry.Value);
}
inline TableValue Whole(const LongRow& row) {
  return WholeValue(static_cast<std::int64_t>(row.Entry.Value));
}

}  // namespace long_columns

inline constexpr std::array<CsvColumn<LongRow>, 4> CorrelationColumns = {{
    {"generation", "the step generation", long_columns::Generation},
    {"group", "a or b, each group present at that step", long_columns::Group},
    {"r", "the distance, 0..min(W, H) / 2", long_columns::Key},
    {"c",
     "the group's pair correlation C(r), as for domain_a: (S_h(r) + S_v(r)) "
     "/ (2 W H) - rho^2, S_h(r) and S_v(r) the cells of the group whose cell "
     "r east (r south) is of it too, rho its share of the cells",
     long_columns::Real},
}};

inline constexpr std::array<CsvColumn<LongRow>, 4> ClusterSizeColumns = {{
    {"generation", "the step generation", long_columns::Generation},
    {"group", "a or b", long_columns::Group},
    {"size",
     "a cluster size present, people joined through their eight neighbours "
     "across the edges as for clusters_a, ascending",
     long_columns::Key},
    {"count", "the group's clusters of that size", long_columns::Whole},
}};

struct LongTableColumns {
  LongTable Kind;
  std::span<const CsvColumn<LongRow>> Columns;
};
// In the order of LongTable.
inline constexpr std::array<LongTableColumns, LongTableCount> LongTables = {{
    {LongTable::Correlation, CorrelationColumns},
    {LongTable::ClusterSizes, ClusterSizeColumns},
}};

inline std::span<const CsvColumn<LongRow>> ColumnsOf(LongTable table) {
  return LongTables[static_cast<std::size_t>(table)].Columns;
}

// The rows of `table` at `step`, in order.
inline std::vector<LongRow> LongRowsOf(LongTable table,
                                       const GenerationRow& step) {
  std::vector<LongRow> rows;
  for (const LongEntry& entry : step.Long) {
    if (entry.Table == table) {
      rows.push_back({.Generation = step.Generation, .Entry = entry});
    }
  }
  return rows;
}
