/*
 * Writes a run's land as plain text, fact lines first and then one line of cell letters for each
 * row, and reads such text back. Reading takes the leading '#' lines as facts, gathers all rows
 * before it makes the land, since the size comes from them, and then sets the cells one by one.
 * Faults are reported through the reader with line and column, and the code after each report
 * relies on it not returning.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "LandFile.h"
#include "LandReading.h"

// The plain text grid (see LandFile.h).

std::string WriteTextGrid(const RunState& run) {
  const Land& land = run.TheLand;
  std::string text = FactLines(run, "#");
  for (int y = 0; y < land.Height(); ++y) {
    for (int x = 0; x < land.Width(); ++x) {
      text += CellLetter(CurrentCell(land, x, y));
    }
    text += '\n';
  }
  return text;
}

void ReadTextGrid(LandReader& reader, RunState& run, LandFacts& facts) {
  // Only lines before the first row count as facts; a later '#' is taken for a cell. The line
  // number is fetched first because TakeLine moves the reader on.
  while (!reader.AtEnd() && reader.Peek() == '#') {
    const int line = reader.Line();
    facts.Read(reader, line, reader.TakeLine().substr(1));
  }
  // The rows up to the last that is not empty; the land is as wide as the
  // first, and every other must be as wide.
  const int firstLine = reader.Line();
  std::vector<std::string> rows;
  // Empty lines are judged only when another row follows, so those at the end of the file do no
  // harm.
  int empty = 0;  // the empty lines since the last row
  while (!reader.AtEnd()) {
    const int line = reader.Line();
    std::string row = reader.TakeLine();
    if (row.empty()) {
      ++empty;
      continue;
    }
    if (empty > 0) {
      reader.FailAt(line - empty, 1,
                    rows.empty() ? std::string("an empty first row")
                                 : "a row of 0 cells, not " +
                                       std::to_string(rows.front().size()) +
                                       " as the first");
    }
    // Checked before the row is added, so an overlong file is refused at its first surplus row,
    // not after being read whole.
    if (rows.size() == static_cast<std::size_t>(MostLandSide)) {
      reader.FailAt(line, 1,
                    "more than " + std::to_string(MostLandSide) + " rows");
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) {
    reader.Fail("no rows");
  }
  const std::size_t width = rows.front().size();
  for (std::size_t y = 0; y < rows.size(); ++y) {
    if (rows[y].size() != width) {
      // Rows have no gaps between them by now, so row y stands on line firstLine + y. The column
      // is the first one missing or surplus: at width 5, a row of 3 gives column 4 and a row of 7
      // gives column 6.
      reader.FailAt(firstLine + static_cast<int>(y),
                    static_cast<int>(std::min(rows[y].size(), width)) + 1,
                    "a row of " + std::to_string(rows[y].size()) +
                        " cells, not " + std::to_string(width) +
                        " as the first");
    }
  }
  MakeLand(reader, firstLine, 1, run,
           {static_cast<int>(width), static_cast<int>(rows.size())},
           "the grid");
  for (int y = 0; y < run.TheLand.Height(); ++y) {
    const std::string& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < run.TheLand.Width(); ++x) {
      const char mark = row[static_cast<std::size_t>(x)];
      // No state means an unknown letter; the dereference below is valid only because FailAt ends
      // the reading.
      const std::optional<CellState> state = CellOfLetter(mark);
      if (!state) {
        reader.FailAt(firstLine + y, x + 1,
                      "unknown state '" + Echoed(std::string(1, mark)) +
                          "': expected ., A or B");
      }
      SetCell(run, x, y, *state);
    }
  }
}
