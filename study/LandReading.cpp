/*
 * Gives the land formats their common ground: a reader that knows its line and column, the
 * conversion of facts to and from comment lines, and the making and filling of a land. A format
 * makes the land, sets its cells, which counts the people, and passes comment lines to
 * LandFacts::Read. LandFacts::Apply comes last, as it checks the facts against those counts before
 * it puts them into the run.
 */
#include "LandReading.h"

#include <algorithm>
#include <optional>
#include <sstream>

void LandReader::Fail(const std::string& what) const {
  throw InputError(name_ + ":" + std::to_string(line_) + ":" +
                   std::to_string(column_) + ": " + what);
}

// Moves the reader to the place first, since Fail reports the current one; nothing goes on reading
// after the throw.
void LandReader::FailAt(int line, int column, const std::string& what) {
  line_ = line;
  column_ = column;
  Fail(what);
}

// Needs !AtEnd(). A column is one byte, so a character of several bytes moves it on by several.
void LandReader::Next() {
  if (text_[at_++] == '\n') {
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
}

// Passing the line's end moves Line() on, so a caller that may have to report on this line must
// take its number beforehand. An empty line gives "", as the end of the text does.
std::string LandReader::TakeLine() {
  std::string line;
  while (!AtEnd() && Peek() != '\n') {
    line += Peek();
    Next();
  }
  if (!AtEnd()) {
    Next();
  }
  // For files with "\r\n" line ends: "A.B\r" becomes "A.B".
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

namespace {

// Takes digits alone, without sign or space. The greatest 64-bit value, 18446744073709551615, has
// 20 digits, so longer text is refused, even where it is only leading zeros.
std::optional<std::uint64_t> WholeOfDigits(const std::string& text) {
  if (text.empty() || text.size() > 20) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') {
      return std::nullopt;
    }
    const std::uint64_t d = static_cast<std::uint64_t>(digit - '0');
    // Tested before multiplying, as an unsigned product would wrap silently: after
    // 1844674407370955161 a digit 5 still fits, a 6 does not.
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
      return std::nullopt;
    }
    value = value * 10 + d;
  }
  return value;
}

}  // namespace

std::string FactLines(const RunState& run, const char* prefix) {
  const Facts facts{.Generation = run.Generation,
                    .GroupA = run.TheLand.PopulationA,
                    .GroupB = run.TheLand.PopulationB,
                    .RandomState = run.Random.State,
                    .BirthThreshold = run.TheLand.BirthThreshold,
                    .ASurvivesWith = run.TheLand.Rule.ASurvivesWith,
                    .BDiesWith = run.TheLand.Rule.BDiesWith};
  std::string lines;
  for (const FactKey& key : FactKeys) {
    // Optional must be tested first: the random state is not Optional, and its null Field must not
    // be followed.
    if (key.Optional && facts.*key.Field == Facts{}.*key.Field) {
      continue;
    }
    lines += prefix;
    lines += " tolvane ";
    lines += key.Key;
    lines += ' ';
    lines += key.Field != nullptr ? std::to_string(facts.*key.Field)
                                  : std::to_string(facts.RandomState);
    lines += '\n';
  }
  return lines;
}
void LandFacts::Read(LandReader& reader, int line, const std::string& body) {
  std::istringstream words(body);
  std::string tag;
  std::string key;
  std::string value;
  std::string extra;
  if (!(words >> tag) || tag != "tolvane") {
    return;
  }
  if (!(words >> key >> value) || (words >> extra)) {
    reader.FailAt(line, 1, "expected 'tolvane KEY VALUE'");
  }
  for (std::size_t i = 0; i < FactKeys.size(); ++i) {
    const FactKey& fact = FactKeys[i];
    if (key != fact.Key) {
      continue;
    }
    const std::optional<std::uint64_t> number = WholeOfDigits(value);
    // The random state may be any 64-bit number, so the Most in its table entry is not used.
    const std::uint64_t most = fact.Field != nullptr
                                   ? static_cast<std::uint64_t>(fact.Most)
                                   : std::numeric_limits<std::uint64_t>::max();
    if (!number || *number > most) {
      reader.FailAt(line, 1,
                    std::string(fact.Key) + " must be a whole number in 0.." +
                        std::to_string(most) + ", got '" + Echoed(value) + "'");
    }
    if (seen_[i]) {
      reader.FailAt(line, 1, std::string(fact.Key) + " is given twice");
    }
    if (fact.Field != nullptr) {
      facts_.*fact.Field = static_cast<std::int64_t>(*number);
    } else {
      facts_.RandomState = *number;
    }
    seen_[i] = true;
    return;
  }
  reader.FailAt(line, 1, "unknown fact '" + Echoed(key) + "'");
}

// Call once, after the cells are read. The rule is set before the early return, so a file with
// only Optional facts keeps its thresholds and otherwise starts like one without facts.
void LandFacts::Apply(LandReader& reader, RunState& run) const {
  Land& land = run.TheLand;
  land.Rule = {.ASurvivesWith = static_cast<std::int32_t>(facts_.ASurvivesWith),
               .BDiesWith = static_cast<std::int32_t>(facts_.BDiesWith)};
  SeedRandom(run.Random, 1);
  land.BirthThreshold = BirthChances;
  std::size_t count = 0;
  for (std::size_t i = 0; i < FactKeys.size(); ++i) {
    count += static_cast<std::size_t>(seen_[i] && !FactKeys[i].Optional);
  }
  if (count == 0) {
    return;
  }
  // One required fact calls for all of them: a generation without its random state, say, could not
  // resume the run exactly.
  for (std::size_t i = 0; i < FactKeys.size(); ++i) {
    if (!seen_[i] && !FactKeys[i].Optional) {
      reader.FailAt(1, 1, std::string("the facts lack ") + FactKeys[i].Key);
    }
  }
  if (facts_.GroupA != land.PopulationA || facts_.GroupB != land.PopulationB) {
    reader.FailAt(1, 1,
                  "the facts say " + std::to_string(facts_.GroupA) + " and " +
                      std::to_string(facts_.GroupB) +
                      " people, the cells hold " +
                      std::to_string(land.PopulationA) + " and " +
                      std::to_string(land.PopulationB));
  }
  run.Generation = facts_.Generation;
  run.Random.State = facts_.RandomState;
  land.BirthThreshold = static_cast<std::int32_t>(facts_.BirthThreshold);
  // Iterations gets 32 bits of a 64-bit generation, so it stops at the greatest: generation
  // 3000000000 gives 2147483647.
  land.Iterations = static_cast<std::int32_t>(std::min<std::int64_t>(
      facts_.Generation, std::numeric_limits<std::int32_t>::max()));
}

// Replaces the run's land whole, so it must come before any SetCell and before Apply, whose values
// on the land would be lost.
void MakeLand(LandReader& reader, int line, int column, RunState& run,
              LandShape shape, const std::string& what) {
  if (!WithinLandBounds(shape)) {
    // A side read from digits is capped just above the bound, so as not to
    // overflow: said as what it is known to be.
    const auto side = [](int cells) {
      return cells > MostLandSide ? "more than " + std::to_string(MostLandSide)
                                  : std::to_string(cells);
    };
    reader.FailAt(line, column,
                  what + " says " + side(shape.Width) + " x " +
                      side(shape.Height) + ": a land is " +
                      std::to_string(LeastLandSide) + " to " +
                      std::to_string(MostLandSide) + " cells a side");
  }
  run.TheLand = Land(shape);
}

// Only adds to the counts, so a cell may be set to a group just once after MakeLand: setting it
// twice would count two people, and Apply would refuse correct facts.
void SetCell(RunState& run, int x, int y, CellState state) {
  Land& land = run.TheLand;
  SetCurrentCell(land, x, y, state);
  land.PopulationA += static_cast<std::int32_t>(state == CellState::GroupA);
  land.PopulationB += static_cast<std::int32_t>(state == CellState::GroupB);
}
