#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "Step.h"
#include "Sweep.h"

// The CSV columns of each output, each written once: its name, what it
// holds, and its value in a row. The header, every row and the --help
// wording all come from these tables, so a new column is one field of the
// row and one entry here.
template <typename Row>
struct CsvColumn {
  const char* Name;
  const char* Meaning;
  std::string (*Value)(const Row&);
};

inline constexpr std::array<CsvColumn<GenerationRow>, 5> RunColumns = {{
    {"generation",
     "the generation, from 0 for the land as set up or from the saved "
     "land's",
     [](const GenerationRow& row) { return std::to_string(row.Generation); }},
    {"group_a", "group A's people",
     [](const GenerationRow& row) { return std::to_string(row.GroupA); }},
    {"group_b", "group B's people",
     [](const GenerationRow& row) { return std::to_string(row.GroupB); }},
    {"cells_changed", "cells that changed",
     [](const GenerationRow& row) { return std::to_string(row.CellsChanged); }},
    {"draws", "random draws made",
     [](const GenerationRow& row) { return std::to_string(row.Draws); }},
}};

// The run a sweep row is of: the first columns of both sweep outputs.
inline constexpr std::array<CsvColumn<SweepRow>, 2> SweepRunColumns = {{
    {"slider", "the slider position",
     [](const SweepRow& row) { return std::to_string(row.Slider); }},
    {"seed", "the seed, empty for a start other than the random set-up",
     [](const SweepRow& row) {
       return row.Seed ? std::to_string(*row.Seed) : std::string();
     }},
}};

inline constexpr std::array<CsvColumn<SweepRow>, 5> SweepFinalColumns = {{
    {"final_a", "group A's people at the end",
     [](const SweepRow& row) { return std::to_string(row.FinalA); }},
    {"final_b", "group B's people at the end",
     [](const SweepRow& row) { return std::to_string(row.FinalB); }},
    {"generations", "the generation at the end",
     [](const SweepRow& row) { return std::to_string(row.Generations); }},
    {"ended_at",
     "the first generation at which a group had died out or the land stood "
     "still, empty if none",
     [](const SweepRow& row) {
       return row.EndedAt ? std::to_string(*row.EndedAt) : std::string();
     }},
    {"ended_because",
     "died_out_a (also when both groups are gone), died_out_b or stood_still, "
     "empty if none",
     [](const SweepRow& row) {
       switch (row.Reason) {
         case EndedBecause::DiedOutA:
           return std::string("died_out_a");
         case EndedBecause::DiedOutB:
           return std::string("died_out_b");
         case EndedBecause::StoodStill:
           return std::string("stood_still");
         case EndedBecause::Unended:
           break;
       }
       return std::string();
     }},
}};

template <typename Row, std::size_t Count>
std::string CsvHeader(const std::array<CsvColumn<Row>, Count>& columns) {
  std::string line;
  for (std::size_t i = 0; i < Count; ++i) {
    if (i > 0) {
      line += ',';
    }
    line += columns[i].Name;
  }
  return line;
}

// Several tables' headers or lines make one by joining them with a comma.
template <typename Row, std::size_t Count>
std::string CsvLine(const std::array<CsvColumn<Row>, Count>& columns,
                    const Row& row) {
  std::string line;
  for (std::size_t i = 0; i < Count; ++i) {
    if (i > 0) {
      line += ',';
    }
    line += columns[i].Value(row);
  }
  return line;
}

// "name (meaning), ...", for --help.
template <typename Row, std::size_t Count>
std::string CsvHelp(const std::array<CsvColumn<Row>, Count>& columns) {
  std::string text;
  for (std::size_t i = 0; i < Count; ++i) {
    text += i == 0 ? "" : ", ";
    text += columns[i].Name;
    text += " (";
    text += columns[i].Meaning;
    text += ")";
  }
  return text;
}
