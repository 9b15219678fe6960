#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "InputError.h"
#include "RunPlan.h"

// What the land file formats share: where parsing is, for messages, and
// Tolvane's facts, written and read as comment lines.

// Where parsing is, for messages.
class LandReader {
 public:
  LandReader(const std::string& text, std::string name)
      : text_(text), name_(std::move(name)) {}

  // Throws InputError "NAME:LINE:COLUMN: what", at the current place or at
  // `line`, `column`.
  [[noreturn]] void Fail(const std::string& what) const;
  [[noreturn]] void FailAt(int line, int column, const std::string& what);

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return text_[at_]; }
  void Next();
  // The rest of the current line, without its end, which is passed over.
  std::string TakeLine();
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  const std::string& text_;
  std::string name_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// Tolvane's facts, each written once: its key and where it lives.
struct Facts {
  std::int64_t Generation = 0;
  std::int64_t GroupA = 0;
  std::int64_t GroupB = 0;
  std::uint64_t RandomState = 0;
  std::int64_t BirthThreshold = 0;
  std::int64_t ASurvivesWith = RuleFamily{}.ASurvivesWith;
  std::int64_t BDiesWith = RuleFamily{}.BDiesWith;
};

// A fact's key, where it lives and its greatest value. A file gives every
// fact that is not Optional, or none; an Optional one is written only where
// it differs from its value in Facts{}, and read as that where it is
// missing.
struct FactKey {
  const char* Key = nullptr;
  std::int64_t Facts::*Field = nullptr;  // null for the random state
  std::int64_t Most = 0;
  bool Optional = false;
};

inline constexpr std::int64_t MostPeople =
    std::int64_t{MostLandSide} * MostLandSide;

inline constexpr std::array<FactKey, 7> FactKeys = {{
    {"generation", &Facts::Generation,
     std::numeric_limits<std::int64_t>::max()},
    {"group-a", &Facts::GroupA, MostPeople},
    {"group-b", &Facts::GroupB, MostPeople},
    {"random-state", nullptr, 0},
    {"birth-threshold", &Facts::BirthThreshold, BirthChances},
    {"a-survives-with", &Facts::ASurvivesWith, MostRuleThreshold, true},
    {"b-dies-with", &Facts::BDiesWith, MostRuleThreshold, true},
}};

// The facts of `run`, a line "PREFIX tolvane KEY VALUE" each, the Optional
// ones only where they differ from Facts{}.
std::string FactLines(const RunState& run, const char* prefix);

// Tolvane's facts as far as the comment lines give them.
class LandFacts {
 public:
  // `body` is a comment line's text after its mark ("#C" or "#"); lines
  // that are not Tolvane's are passed over.
  void Read(LandReader& reader, int line, const std::string& body);

  // Checks the facts against the cells and puts them into `run`: where the
  // file gives none, those of a run's start (seeded with 1, birth threshold
  // BirthChances); the rule's thresholds where given, else the default
  // rule's.
  void Apply(LandReader& reader, RunState& run) const;

 private:
  Facts facts_;
  std::array<bool, FactKeys.size()> seen_{};
};

// Makes `run`'s land of `shape`, empty, for the cells read; throws
// InputError at `line`, `column` naming the sides if the shape is not
// WithinLandBounds. `what` says where the shape came from ("the header").
void MakeLand(LandReader& reader, int line, int column, RunState& run,
              LandShape shape, const std::string& what);

// Sets a cell of a land being read, counting its people.
void SetCell(RunState& run, int x, int y, CellState state);
