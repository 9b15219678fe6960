#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "EnumSet.h"

// What a step row carries for the long tables of a sweep's step rows
// (LongTableColumns.h) and for the domain measure, kept apart from the
// measures' counts (Measures.h) so that a row holds them compactly.

// The long tables, each made of every step row, in this order.
enum class LongTable : std::uint8_t { Correlation, ClusterSizes };
inline constexpr std::size_t LongTableCount = 2;

// The long tables a sweep's step rows are to carry.
using LongTableSet = EnumSet<LongTable, LongTableCount>;

// One row of a long table at a step row: of `Table`, group `Group` (0 for
// A, 1 for B, as GroupNames), its value at `Key` (the distance r and C(r),
// or a cluster size and the clusters of that size).
struct LongEntry {
  LongTable Table = LongTable::Correlation;
  std::uint8_t Group = 0;
  std::int32_t Key = 0;
  double Value = 0;

  friend bool operator==(const LongEntry&, const LongEntry&) = default;
};

// Each group's domain length (Correlation.h), none where undefined.
struct DomainLengths {
  std::optional<double> A;
  std::optional<double> B;

  friend bool operator==(const DomainLengths&, const DomainLengths&) = default;
};
