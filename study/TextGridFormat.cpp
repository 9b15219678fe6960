#include <optional>

#include "LandFile.h"
#include "LandReading.h"

// The plain text grid (see LandFile.h).

std::string WriteTextGrid(const RunState& run) {
  const Land& land = run.TheLand;
  std::string text = FactLines(run, "#");
  for (int y = 0; y < LandSize; ++y) {
    for (int x = 0; x < LandSize; ++x) {
      text += CellLetter(CurrentCell(land, x, y));
    }
    text += '\n';
  }
  return text;
}

void ReadTextGrid(LandReader& reader, RunState& run, LandFacts& facts) {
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
      if (static_cast<std::size_t>(x) >= row.size()) {
        reader.FailAt(
            line, x + 1,
            "a row of " + std::to_string(row.size()) + " cells, not 100");
      }
      const char mark = row[static_cast<std::size_t>(x)];
      const std::optional<CellState> state = CellOfLetter(mark);
      if (!state) {
        reader.FailAt(line, x + 1,
                      "unknown state '" + Echoed(std::string(1, mark)) +
                          "': expected ., A or B");
      }
      SetCell(run, x, y, *state);
    }
    if (row.size() > static_cast<std::size_t>(LandSize)) {
      reader.FailAt(line, LandSize + 1, "a row of more than 100 cells");
    }
  }
  while (!reader.AtEnd()) {
    const int line = reader.Line();
    if (!reader.TakeLine().empty()) {
      reader.FailAt(line, 1, "more than 100 rows");
    }
  }
}
