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

inline constexpr std::array<const char*, 6> CsvOptions = {
    CsvOption,      StepsOption, SummaryOption,
    SurvivalOption, StatsOption, SurvivalSummaryOption};

inline bool IsCsvOption(const std::string& option) {
  for (const char* one : CsvOptions) {
    if (option == one) {
      return true;
    }
  }
  return false;
}
