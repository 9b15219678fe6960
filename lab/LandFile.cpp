/*
 * Writes a land as text and reads it back, either run-length encoded (RLE) or as a plain grid of
 * 100 rows. Both formats carry the same facts in comment lines, driven by one table that writer
 * and reader share. On loading, one Reader walks the text and tracks the position for error
 * messages, while the format's own function fills the cells, counts the people and passes fact
 * lines on. The facts are applied last, because they are checked against the counted cells.
 * Malformed text throws a LabError that names the line and column.
 */
#include "LandFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "Numbers.h"
#include "Pictures.h"

namespace {

// Written as it stands; when reading, the two sizes are checked and the rule is passed over.
constexpr const char* RleHeader = "x = 100, y = 100, rule = /2/3:T100,100";
constexpr std::size_t RleLineLength = 70;
// 16 MiB, far above what either format needs for 100 x 100 cells, so that a wrong file is refused
// before it fills the memory.
constexpr std::size_t MostFileBytes = std::size_t{1} << 24;

// Tolvane's facts, each written once: its key and where it lives.
struct Facts {
  // Signed fields share one pointer-to-member type in the table below. The random state needs all
  // 64 unsigned bits, so it stands apart and is handled as a special case.
  std::int64_t Generation = 0;
  std::int64_t GroupA = 0;
  std::int64_t GroupB = 0;
  std::uint64_t RandomState = 0;
  std::int64_t BirthThreshold = 0;
};

struct FactKey {
  const char* Key;
  std::int64_t Facts::*Field;  // null for the random state
  // The largest value accepted when reading. It is not looked at for the random state, which may
  // take any 64-bit value.
  std::int64_t Most;
};

// The order here is the order of the lines in a saved file, and a fact's index is also its place
// in FactReader's seen_. A new fact with a signed field needs an entry here, its value in
// FactLines and its use in Apply.
constexpr std::array<FactKey, 5> FactKeys = {{
    {"generation", &Facts::Generation,
     std::numeric_limits<std::int64_t>::max()},
    {"group-a", &Facts::GroupA, CellCount},
    {"group-b", &Facts::GroupB, CellCount},
    {"random-state", nullptr, 0},
    {"birth-threshold", &Facts::BirthThreshold, BirthChances},
}};

// Makes one line per table entry, such as "#C tolvane generation 100" with the prefix "#C". The
// prefix is what makes the line a comment in the chosen format.
std::string FactLines(const Land& land, const RandomSource& random,
                      std::int64_t generation, const char* prefix) {
  const Facts facts{.Generation = generation,
                    .GroupA = land.PopulationA,
                    .GroupB = land.PopulationB,
                    .RandomState = random.State,
                    .BirthThreshold = land.BirthThreshold};
  std::string lines;
  for (const FactKey& key : FactKeys) {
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

// Encodes the rows as runs, leaving out what a reader can infer: empty cells after a row's last
// person and empty rows at the bottom. A row with A at 0 and 1 and B at 4 becomes "2A2.B", and a
// land without people is just "!".
std::string RleText(const Land& land, const RandomSource& random,
                    std::int64_t generation) {
  std::string text = "#N Tolvane land\n";
  text +=
      "#C A Tolvane land: . empty, A group A, B group B. The rule below is "
      "one\n#C that other tools know, for showing the land only.\n";
  text += FactLines(land, random, generation, "#C");
  text += RleHeader;
  text += '\n';
  std::string line;
  const auto put = [&](int count, char mark) {
    // A count of 1 is left unwritten, as is usual in RLE.
    std::string token = count > 1 ? std::to_string(count) : std::string();
    token += mark;
    // Breaks the line before a token, not inside it. ReadRle skips white space ahead of a count
    // but not between a count and its letter, so a split token could not be read back.
    if (line.size() + token.size() > RleLineLength) {
      text += line + '\n';
      line.clear();
    }
    line += token;
  };
  // Row ends still owed. They are held back until a row with people follows, so that several merge
  // into one token: with people in rows 0 and 3, row 0 leaves 1, rows 1 and 2 raise it to 3, and
  // "3$" leads to row 3.
  int emptyRows = 0;
  for (int y = 0; y < LandSize; ++y) {
    int lastPerson = -1;
    for (int x = 0; x < LandSize; ++x) {
      if (CurrentCell(land, x, y) != CellState::Empty) {
        lastPerson = x;
      }
    }
    if (lastPerson < 0) {
      ++emptyRows;
      continue;
    }
    if (emptyRows > 0) {
      put(emptyRows, '$');
      emptyRows = 0;
    }
    for (int x = 0; x <= lastPerson;) {
      const CellState state = CurrentCell(land, x, y);
      int run = 0;
      // The bound keeps the run from taking in the empty cells beyond the last person.
      while (x <= lastPerson && CurrentCell(land, x, y) == state) {
        ++run;
        ++x;
      }
      put(run, CellLetter(state));
    }
    emptyRows = 1;  // this row's end
  }
  put(1, '!');
  // The last line is still in the buffer, since put() moves a line to the text when the next token
  // does not fit.
  return text + line + '\n';
}

std::string TextGrid(const Land& land, const RandomSource& random,
                     std::int64_t generation) {
  std::string text = FactLines(land, random, generation, "#");
  for (int y = 0; y < LandSize; ++y) {
    for (int x = 0; x < LandSize; ++x) {
      text += CellLetter(CurrentCell(land, x, y));
    }
    text += '\n';
  }
  return text;
}

// Where parsing is, for messages.
class Reader {
 public:
  // Keeps a reference to the text but its own copy of the name, so the text must outlive the
  // Reader.
  Reader(const std::string& text, std::string name)
      : text_(text), name_(std::move(name)) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw LabError(name_ + ":" + std::to_string(line_) + ":" +
                   std::to_string(column_) + ": " + what);
  }
  // Moves the reported position first, for faults noticed after the reader has gone past them,
  // such as a bad value in a line already taken.
  [[noreturn]] void FailAt(int line, int column, const std::string& what) {
    line_ = line;
    column_ = column;
    Fail(what);
  }

  bool AtEnd() const { return at_ >= text_.size(); }
  // Needs a character to be left, so callers test AtEnd() first; the same holds for Next().
  char Peek() const { return text_[at_]; }
  void Next() {
    if (text_[at_++] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      // Columns count bytes, so a tab or one byte of a longer character moves the column by one.
      ++column_;
    }
  }
  // The rest of the current line, without its end, which is passed over.
  std::string TakeLine() {
    std::string line;
    while (!AtEnd() && Peek() != '\n') {
      line += Peek();
      Next();
    }
    if (!AtEnd()) {
      Next();
    }
    // Files with CRLF line ends read the same as those with LF alone.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    return line;
  }
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  const std::string& text_;
  std::string name_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// Reads unsigned decimal digits and nothing else: a sign, a space or an empty text gives no value.
// Twenty digits is the length of the largest 64-bit number, 18446744073709551615.
std::optional<std::uint64_t> Decimal(const std::string& text) {
  if (text.empty() || text.size() > 20) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') {
      return std::nullopt;
    }
    const std::uint64_t d = static_cast<std::uint64_t>(digit - '0');
    // Tests before multiplying, since unsigned overflow would wrap unnoticed. With value
    // 1844674407370955161, a next digit of 5 still fits, while 6 lowers the limit to
    // 1844674407370955160 and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
      return std::nullopt;
    }
    value = value * 10 + d;
  }
  return value;
}

// Tolvane's facts as far as the comment lines give them.
class FactReader {
 public:
  // `body` is a comment line's text after its mark ("#C" or "#"); lines
  // that are not Tolvane's are passed over.
  void Read(Reader& reader, int line, const std::string& body) {
    std::istringstream words(body);
    std::string tag;
    std::string key;
    std::string value;
    std::string extra;
    if (!(words >> tag) || tag != "tolvane") {
      return;
    }
    // Exactly two words must follow the tag; a third one makes the line an error, so a value
    // broken by a space is not cut short silently.
    if (!(words >> key >> value) || (words >> extra)) {
      reader.FailAt(line, 1, "expected 'tolvane KEY VALUE'");
    }
    for (std::size_t i = 0; i < FactKeys.size(); ++i) {
      const FactKey& fact = FactKeys[i];
      if (key != fact.Key) {
        continue;
      }
      const std::optional<std::uint64_t> number = Decimal(value);
      const std::uint64_t most =
          fact.Field != nullptr ? static_cast<std::uint64_t>(fact.Most)
                                : std::numeric_limits<std::uint64_t>::max();
      if (!number || *number > most) {
        reader.FailAt(line, 1,
                      std::string(fact.Key) + " must be a whole number in 0.." +
                          std::to_string(most) + ", got '" + Shown(value) +
                          "'");
      }
      if (seen_[i]) {
        reader.FailAt(line, 1, std::string(fact.Key) + " is given twice");
      }
      if (fact.Field != nullptr) {
        // The cast is lossless, as the number is at most fact.Most, itself a std::int64_t.
        facts_.*fact.Field = static_cast<std::int64_t>(*number);
      } else {
        facts_.RandomState = *number;
      }
      seen_[i] = true;
      return;
    }
    reader.FailAt(line, 1, "unknown fact '" + Shown(key) + "'");
  }

  // Checks the facts against the cells and puts them into `saved`.
  void Apply(Reader& reader, SavedLand& saved) const {
    // Facts are all or nothing: none is fine, a full set is used, and a partial set is an error.
    std::size_t count = 0;
    for (const bool seen : seen_) {
      count += static_cast<std::size_t>(seen);
    }
    Land& land = saved.TheLand;
    // The state for a file without facts: the random source seeded with 1 and the threshold at its
    // top value. A full set of facts overwrites both further down.
    SeedRandom(saved.Random, 1);
    land.BirthThreshold = BirthChances;
    if (count == 0) {
      return;
    }
    for (std::size_t i = 0; i < FactKeys.size(); ++i) {
      if (!seen_[i]) {
        // A missing fact has no line of its own, so the message points at the start of the file.
        reader.FailAt(1, 1, std::string("the facts lack ") + FactKeys[i].Key);
      }
    }
    // The populations are those SetCell counted, so Apply must run after the cells are read. A
    // mismatch means that cells or facts were changed without the other.
    if (facts_.GroupA != land.PopulationA ||
        facts_.GroupB != land.PopulationB) {
      reader.FailAt(1, 1,
                    "the facts say " + std::to_string(facts_.GroupA) + " and " +
                        std::to_string(facts_.GroupB) +
                        " people, the cells hold " +
                        std::to_string(land.PopulationA) + " and " +
                        std::to_string(land.PopulationB));
    }
    saved.HasFacts = true;
    saved.Generation = facts_.Generation;
    saved.Random.State = facts_.RandomState;
    land.BirthThreshold = static_cast<std::int32_t>(facts_.BirthThreshold);
    // Iterations has 32 bits and is held at its maximum: generation 3000000000 gives 2147483647
    // here, while saved.Generation keeps the full number.
    land.Iterations = static_cast<std::int32_t>(std::min<std::int64_t>(
        facts_.Generation, std::numeric_limits<std::int32_t>::max()));
  }

 private:
  Facts facts_;
  std::array<bool, FactKeys.size()> seen_{};
};

// Adds to the populations without taking off what the cell held before, so a cell may be set once
// at most. Both readers keep to this by moving forward through the grid.
void SetCell(SavedLand& saved, int x, int y, CellState state) {
  Land& land = saved.TheLand;
  land.Current[CellIndex(x, y)] = static_cast<std::uint8_t>(state);
  land.PopulationA += static_cast<std::int32_t>(state == CellState::GroupA);
  land.PopulationB += static_cast<std::int32_t>(state == CellState::GroupB);
}

// As in a text grid, and the two-state letters: 'b' empty, 'o' alive.
std::optional<CellState> RleState(char mark) {
  // Case matters here: 'b' is an empty cell, while 'B' goes on to CellOfLetter as in the text
  // grid.
  if (mark == 'b') {
    return CellState::Empty;
  }
  if (mark == 'o') {
    return CellState::GroupA;
  }
  return CellOfLetter(mark);
}

void ReadRleHeader(Reader& reader, int lineNumber, const std::string& line) {
  // "x = M, y = N[, rule = R]", spaces anywhere.
  std::string squeezed;
  for (const char c : line) {
    if (c != ' ' && c != '\t') {
      squeezed += c;
    }
  }
  std::istringstream parts(squeezed);
  std::string part;
  int index = 0;
  // The rule may hold commas itself. The header this program writes splits into "x=100", "y=100",
  // "rule=/2/3:T100" and "100", and the parts after the second are not examined.
  while (std::getline(parts, part, ',')) {
    const std::size_t equals = part.find('=');
    const std::string key = part.substr(0, equals);
    const std::string value =
        equals == std::string::npos ? std::string() : part.substr(equals + 1);
    if (index < 2) {
      const char* expected = index == 0 ? "x" : "y";
      if (key != expected) {
        reader.FailAt(lineNumber, 1,
                      std::string("expected the header 'x = 100, y = 100, "
                                  "rule = ...', got '") +
                          Shown(line) + "'");
      }
      if (value != std::to_string(LandSize)) {
        reader.FailAt(lineNumber, 1,
                      std::string("the land is 100 x 100, the header says ") +
                          expected + " = " + Shown(value));
      }
    }
    ++index;
  }
  // Reached with too few parts, for instance by a blank line, which gives none, or by "x = 100"
  // alone.
  if (index < 2) {
    reader.FailAt(lineNumber, 1,
                  "expected the header 'x = 100, y = 100, rule = ...', got '" +
                      Shown(line) + "'");
  }
}

// Reads comment lines, the header and then the pattern up to '!'. Cells that no run covers keep
// the state they had in the new SavedLand, and text after the '!' is not read.
void ReadRle(Reader& reader, SavedLand& saved, FactReader& facts) {
  while (!reader.AtEnd() && reader.Peek() == '#') {
    // Taken before TakeLine(), which leaves the reader on the following line.
    const int line = reader.Line();
    const std::string text = reader.TakeLine();
    if (text.size() >= 2 && (text[1] == 'C' || text[1] == 'c')) {
      facts.Read(reader, line, text.substr(2));
    }
  }
  if (reader.AtEnd()) {
    reader.Fail("no header: expected 'x = 100, y = 100, rule = ...'");
  }
  const int headerLine = reader.Line();
  ReadRleHeader(reader, headerLine, reader.TakeLine());
  int x = 0;
  int y = 0;
  while (true) {
    if (reader.AtEnd()) {
      reader.Fail("the pattern ends without its '!'");
    }
    const char c = reader.Peek();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      reader.Next();
      continue;
    }
    // Remembers where the token starts, so that a run that is too long is reported at its count
    // and not at its letter.
    const int line = reader.Line();
    const int column = reader.Column();
    std::int64_t count = 1;
    if (c >= '0' && c <= '9') {
      count = 0;
      while (!reader.AtEnd() && reader.Peek() >= '0' && reader.Peek() <= '9') {
        // The cap keeps a long string of digits from overflowing, and is still far above 100, so
        // such a count is refused by the checks below.
        count = std::min<std::int64_t>(count * 10 + (reader.Peek() - '0'),
                                       std::int64_t{1} << 40);
        reader.Next();
      }
      if (reader.AtEnd()) {
        reader.Fail("the pattern ends without its '!'");
      }
    }
    const char mark = reader.Peek();
    if (mark == '!') {
      return;
    }
    if (mark == '$') {
      // Cut to 101, which is enough to pass the limit and keeps y within int. Reaching y = 100 is
      // allowed, since a file may end its last row with '$' before the '!'; a cell placed there is
      // refused further down.
      y += static_cast<int>(std::min<std::int64_t>(count, LandSize + 1));
      x = 0;
      if (y > LandSize) {
        reader.FailAt(line, column, "more than 100 rows");
      }
      reader.Next();
      continue;
    }
    const std::optional<CellState> state = RleState(mark);
    if (!state) {
      reader.Fail("unknown state '" + Shown(std::string(1, mark)) +
                  "': expected ., A or B");
    }
    if (y >= LandSize) {
      reader.FailAt(line, column, "more than 100 rows");
    }
    // The sum is made in 64 bits because count may be huge, and it is checked before the loop, so
    // no cell is written outside the row.
    if (x + count > LandSize) {
      reader.FailAt(line, column, "a row of more than 100 cells");
    }
    for (std::int64_t i = 0; i < count; ++i) {
      SetCell(saved, x++, y, *state);
    }
    reader.Next();
  }
}

// Expects the comment lines first, then exactly 100 rows of 100 letters. Unlike RLE, nothing may
// be left out, so a short row or a missing one is an error.
void ReadText(Reader& reader, SavedLand& saved, FactReader& facts) {
  while (!reader.AtEnd() && reader.Peek() == '#') {
    const int line = reader.Line();
    facts.Read(reader, line, reader.TakeLine().substr(1));
  }
  for (int y = 0; y < LandSize; ++y) {
    if (reader.AtEnd()) {
      reader.Fail("the grid ends after " + std::to_string(y) +
                  " rows, not 100");
    }
    const int line = reader.Line();
    const std::string row = reader.TakeLine();
    for (int x = 0; x < LandSize; ++x) {
      // Checked cell by cell, so a wrong letter is reported ahead of the row's length. A row of 98
      // cells fails at x = 98, column 99, just past its end.
      if (static_cast<std::size_t>(x) >= row.size()) {
        reader.FailAt(
            line, x + 1,
            "a row of " + std::to_string(row.size()) + " cells, not 100");
      }
      const char mark = row[static_cast<std::size_t>(x)];
      const std::optional<CellState> state = CellOfLetter(mark);
      if (!state) {
        reader.FailAt(line, x + 1,
                      "unknown state '" + Shown(std::string(1, mark)) +
                          "': expected ., A or B");
      }
      SetCell(saved, x, y, *state);
    }
    if (row.size() > static_cast<std::size_t>(LandSize)) {
      reader.FailAt(line, LandSize + 1, "a row of more than 100 cells");
    }
  }
  while (!reader.AtEnd()) {
    const int line = reader.Line();
    // Blank lines after the grid are accepted, as editors tend to add them; anything else, even a
    // single space, counts as a further row.
    if (!reader.TakeLine().empty()) {
      reader.FailAt(line, 1, "more than 100 rows");
    }
  }
}

}  // namespace

// The ending alone decides, without looking at the contents, and it is compared with case, so
// ".RLE" is refused.
LandFormat LandFormatOf(const std::string& path, const std::string& option) {
  const std::string ending = path.substr(EndingAt(path));
  if (ending == ".rle") {
    return LandFormat::Rle;
  }
  if (ending == ".txt") {
    return LandFormat::Text;
  }
  throw LabError(option + ": '" + Shown(path) +
                 "' must end in .rle (RLE) or .txt (a text grid)");
}

std::string LandFileText(const Land& land, const RandomSource& random,
                         std::int64_t generation, LandFormat format) {
  return format == LandFormat::Rle ? RleText(land, random, generation)
                                   : TextGrid(land, random, generation);
}

// Needs the cells before the facts, as Apply compares the two. The name is used for messages
// alone, in the form "name:line:column: what".
SavedLand ParseLandFile(const std::string& text, LandFormat format,
                        const std::string& name) {
  Reader reader(text, name);
  SavedLand saved;
  FactReader facts;
  if (format == LandFormat::Rle) {
    ReadRle(reader, saved, facts);
  } else {
    ReadText(reader, saved, facts);
  }
  facts.Apply(reader, saved);
  // Both grids start out alike, so Next also holds the loaded cells before the first step.
  saved.TheLand.Next = saved.TheLand.Current;
  return saved;
}

SavedLand LoadLandFile(const std::string& path, const std::string& option) {
  // Settled before the file is opened, so a wrong ending is reported even if the file does not
  // exist.
  const LandFormat format = LandFormatOf(path, option);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw LabError(option + ": cannot read '" + Shown(path) +
                   "': " + std::strerror(errno));
  }
  std::string text;
  std::array<char, 65536> chunk{};
  // The last, short block makes read() fail although it delivered bytes, so gcount() is asked as
  // well. A file of 70000 bytes comes as 65536, then 4464, then 0, which ends the loop.
  while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    // Checked after each block, so at most one block beyond the limit is held in memory, even if
    // the input has no end.
    if (text.size() > MostFileBytes) {
      throw LabError(option + ": '" + Shown(path) +
                     "' is too large for a land file");
    }
  }
  // Tells a read error apart from the normal end of the file, so that a partly read land is not
  // parsed as if it were whole.
  if (file.bad()) {
    throw LabError(option + ": cannot read '" + Shown(path) + "'");
  }
  return ParseLandFile(text, format, Shown(path));
}
