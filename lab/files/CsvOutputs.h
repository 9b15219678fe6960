#pragma once

#include <array>
#include <string>

// The options whose outputs are CSV tables: a header, then rows. Their
// sidecars count the rows, and merge joins their parts.
inline constexpr const char* CsvOption = "--csv";
inline constexpr const char* StepsOption = "--steps";
inline constexpr const char* SummaryOption = "--summary";
inline constexpr const char* SurvivalOption = "--survival";
inline constexpr const char* StatsOption = "--stats";
inline constexpr const char* SurvivalSummaryOption = "--survival-summary";

// The long tables of the step rows, in the order of the engine's LongTable.
inline constexpr const char* CorrelationOption = "--correlation";
inline constexpr const char* ClusterSizesOption = "--cluster-sizes";
inline constexpr std::array<const char*, 2> LongTableOptions = {
    CorrelationOption, ClusterSizesOption};

inline constexpr std::array<const char*, 8> CsvOptions = {
    CsvOption,   StepsOption,           SummaryOption,     SurvivalOption,
    StatsOption, SurvivalSummaryOption, CorrelationOption, ClusterSizesOption};

inline bool IsCsvOption(const std::string& option) {
  for (const char* one : CsvOptions) {
    if (option == one) {
      return true;
    }
  }
  return false;
}
