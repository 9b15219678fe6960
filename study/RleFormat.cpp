#include <algorithm>
#include <optional>
#include <sstream>

#include "LandFile.h"
#include "LandReading.h"

// Extended RLE, as cellular-automaton tools write it (see LandFile.h).

namespace {

constexpr const char* RleHeader = "x = 100, y = 100, rule = /2/3:T100,100";
constexpr std::size_t RleLineLength = 70;

std::optional<CellState> RleState(char mark) {
  if (mark == 'b') {
    return CellState::Empty;
  }
  if (mark == 'o') {
    return CellState::GroupA;
  }
  return CellOfLetter(mark);
}

void ReadRleHeader(LandReader& reader, int lineNumber,
                   const std::string& line) {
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
                          Echoed(line) + "'");
      }
      if (value != std::to_string(LandSize)) {
        reader.FailAt(lineNumber, 1,
                      std::string("the land is 100 x 100, the header says ") +
                          expected + " = " + Echoed(value));
      }
    }
    ++index;
  }
  if (index < 2) {
    reader.FailAt(lineNumber, 1,
                  "expected the header 'x = 100, y = 100, rule = ...', got '" +
                      Echoed(line) + "'");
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
  text += RleHeader;
  text += '\n';
  std::string line;
  const auto put = [&](int count, char mark) {
    std::string token = count > 1 ? std::to_string(count) : std::string();
    token += mark;
    if (line.size() + token.size() > RleLineLength) {
      text += line + '\n';
      line.clear();
    }
    line += token;
  };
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
    const int line = reader.Line();
    const int column = reader.Column();
    std::int64_t count = 1;
    if (c >= '0' && c <= '9') {
      count = 0;
      while (!reader.AtEnd() && reader.Peek() >= '0' && reader.Peek() <= '9') {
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
      reader.Fail("unknown state '" + Echoed(std::string(1, mark)) +
                  "': expected ., A or B");
    }
    if (y >= LandSize) {
      reader.FailAt(line, column, "more than 100 rows");
    }
    if (x + count > LandSize) {
      reader.FailAt(line, column, "a row of more than 100 cells");
    }
    for (std::int64_t i = 0; i < count; ++i) {
      SetCell(run, x++, y, *state);
    }
    reader.Next();
  }
}
