/*
 * Writes a run's land as run-length text and reads such text back into a run. Writing puts out
 * comment lines with the run's facts, then the size header, then the rows, without the empty cells
 * that end a row or the empty rows that end the land. Reading goes in the same order: comment
 * lines go to the facts, the header makes the land, and only then are cells set, within the bounds
 * of the land as made. The reader's failure calls must not return, as the code after them relies
 * on what they ruled out.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "LandFile.h"
#include "LandReading.h"

// Extended RLE, as cellular-automaton tools write it (see LandFile.h).

namespace {

constexpr std::size_t RleLineLength = 70;
constexpr const char* ExpectedHeader =
    "expected the header 'x = W, y = H, rule = ...'";

// The marks b and o are those of two-state patterns, so the live cells of such a pattern load as
// group A.
std::optional<CellState> RleState(char mark) {
  if (mark == 'b') {
    return CellState::Empty;
  }
  if (mark == 'o') {
    return CellState::GroupA;
  }
  return CellOfLetter(mark);
}

// The number of cells `digits` says, capped above MostLandSide; none unless
// it is digits alone.
std::optional<int> CellsSaid(const std::string& digits) {
  if (digits.empty() ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  int cells = 0;
  // Capping at every digit keeps a number of any length from overflowing, while it still comes out
  // larger than a side may be.
  for (const char digit : digits) {
    cells = std::min(cells * 10 + (digit - '0'), MostLandSide + 1);
  }
  return cells;
}

// The torus a rule names after ":T" as "W,H", if it names one so.
std::optional<LandShape> TorusOf(const std::string& rule) {
  const std::size_t at = rule.find(":T");
  if (at == std::string::npos) {
    return std::nullopt;
  }
  const std::string sides = rule.substr(at + 2);
  const std::size_t comma = sides.find(',');
  if (comma == std::string::npos) {
    return std::nullopt;
  }
  const std::optional<int> width = CellsSaid(sides.substr(0, comma));
  // Only the first comma splits: ":T64,48" gives 64 by 48, while a third part would leave a comma
  // in the height and so give no torus.
  const std::optional<int> height = CellsSaid(sides.substr(comma + 1));
  if (!width || !height) {
    return std::nullopt;
  }
  return LandShape{*width, *height};
}

// Reads the header and makes the land of the size it says: the rule's
// torus where it names one, else x by y.
void ReadRleHeader(LandReader& reader, RunState& run, int lineNumber,
                   const std::string& line) {
  // "x = M, y = N[, rule = R]", spaces anywhere; R may hold commas.
  std::string squeezed;
  for (const char c : line) {
    if (c != ' ' && c != '\t') {
      squeezed += c;
    }
  }
  const auto fail = [&] {
    reader.FailAt(lineNumber, 1,
                  std::string(ExpectedHeader) + ", got '" + Echoed(line) + "'");
  };
  std::array<int, 2> sides{};
  std::size_t at = 0;
  for (std::size_t index = 0; index < sides.size(); ++index) {
    const char* expected = index == 0 ? "x=" : "y=";
    if (squeezed.compare(at, 2, expected) != 0) {
      fail();
    }
    // In "x=5,y=7" the first comma is at 3, so the value is "5" and the next key is looked for at
    // 4. After the last value no comma is found, and the two minimums hold the position at the end
    // of the text, the last place where compare does not throw.
    const std::size_t end = std::min(squeezed.find(',', at), squeezed.size());
    const std::string value = squeezed.substr(at + 2, end - at - 2);
    const std::optional<int> cells = CellsSaid(value);
    if (!cells) {
      reader.FailAt(lineNumber, 1,
                    std::string("the header says ") + expected[0] + " = " +
                        Echoed(value) + ": expected a number of cells");
    }
    sides[index] = *cells;
    at = std::min(end + 1, squeezed.size());
  }
  // The whole rest of the line is passed on, because the torus has a comma of its own.
  const std::optional<LandShape> torus = squeezed.compare(at, 5, "rule=") == 0
                                             ? TorusOf(squeezed.substr(at + 5))
                                             : std::nullopt;
  if (torus) {
    MakeLand(reader, lineNumber, 1, run, *torus, "the rule's torus");
  } else {
    MakeLand(reader, lineNumber, 1, run, {sides[0], sides[1]}, "the header");
  }
}

}  // namespace

std::string WriteRle(const RunState& run) {
  const Land& land = run.TheLand;
  std::string text = "#N Tolvane land\n";
  text +=
      "#C A Tolvane land: . empty, A group A, B group B. The rule below is "
      "one\n#C that other tools know, for showing the land only.\n";
  text += FactLines(run, "#C");
  const std::string width = std::to_string(land.Width());
  const std::string height = std::to_string(land.Height());
  text += "x = " + width + ", y = " + height + ", rule = /2/3:T" + width + "," +
          height + "\n";
  std::string line;
  // Breaks lines between tokens only: the reader takes the character right after a count as its
  // mark, so a count must not be parted from it.
  const auto put = [&](int count, char mark) {
    std::string token = count > 1 ? std::to_string(count) : std::string();
    token += mark;
    if (line.size() + token.size() > RleLineLength) {
      text += line + '\n';
      line.clear();
    }
    line += token;
  };
  // Row ends still owed. With people in rows 0 and 3 only, this goes 1, 2, 3 and is written as
  // "3$" before row 3; what is owed after the last row with people is dropped.
  int emptyRows = 0;
  for (int y = 0; y < land.Height(); ++y) {
    int lastPerson = -1;
    for (int x = 0; x < land.Width(); ++x) {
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
      while (x <= lastPerson && CurrentCell(land, x, y) == state) {
        ++run;
        ++x;
      }
      put(run, CellLetter(state));
    }
    emptyRows = 1;  // this row's end
  }
  put(1, '!');
  return text + line + '\n';
}

void ReadRle(LandReader& reader, RunState& run, LandFacts& facts) {
  while (!reader.AtEnd() && reader.Peek() == '#') {
    const int line = reader.Line();
    const std::string text = reader.TakeLine();
    if (text.size() >= 2 && (text[1] == 'C' || text[1] == 'c')) {
      facts.Read(reader, line, text.substr(2));
    }
  }
  if (reader.AtEnd()) {
    reader.Fail(std::string("no header: ") + ExpectedHeader);
  }
  // Taken first, since TakeLine moves the reader on.
  const int headerLine = reader.Line();
  ReadRleHeader(reader, run, headerLine, reader.TakeLine());
  // The bounds come from the land, not from x and y: a rule's torus may be larger than the
  // pattern, which then lies in its top left corner.
  const int width = run.TheLand.Width();
  const int height = run.TheLand.Height();
  const std::string tooManyRows =
      "more than " + std::to_string(height) + " rows";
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
    // Noted before the count is read, so that a failure about size points at the start of the
    // token.
    const int line = reader.Line();
    const int column = reader.Column();
    std::int64_t count = 1;
    if (c >= '0' && c <= '9') {
      count = 0;
      while (!reader.AtEnd() && reader.Peek() >= '0' && reader.Peek() <= '9') {
        // The cap is far beyond a land's side, yet small enough that the next digit, or adding x,
        // cannot overflow 64 bits.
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
      // y may reach height, as a row end may follow the last row; a cell there fails below. With 3
      // rows, "3$" passes and "4$" fails. The minimum keeps a huge count within int.
      y += static_cast<int>(std::min<std::int64_t>(count, height + 1));
      x = 0;
      if (y > height) {
        reader.FailAt(line, column, tooManyRows);
      }
      reader.Next();
      continue;
    }
    const std::optional<CellState> state = RleState(mark);
    if (!state) {
      reader.Fail("unknown state '" + Echoed(std::string(1, mark)) +
                  "': expected ., A or B");
    }
    if (y >= height) {
      reader.FailAt(line, column, tooManyRows);
    }
    // Checked before the loop, so that no cell of a run that is too long gets set.
    if (x + count > width) {
      reader.FailAt(line, column,
                    "a row of more than " + std::to_string(width) + " cells");
    }
    for (std::int64_t i = 0; i < count; ++i) {
      SetCell(run, x++, y, *state);
    }
    reader.Next();
  }
}
