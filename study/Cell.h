#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Decimal.h"

// One value of a table, typed: a whole number, a decimal or a word, or
// none (an empty field). An empty cell keeps its kind, so that a column's
// kind is known from any row, even one without its value: the CSV writes
// the cell's text, and the module hands a column on as an array of its
// kind.
// Sixteen bytes, so that a column's accessor returns it in registers. Of
// its union one member is initialised, as a union's can be.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
struct Cell {
  enum class Kind : std::uint8_t { Whole, Decimal, Word };
  Kind Of = Kind::Whole;
  bool Present = false;
  // The value of the cell's kind, read only where Present.
  union {
    std::int64_t Whole = 0;
    double Number;
    const char* Word;  // a name with static storage
  };
};

inline Cell WholeCell() { return {}; }
inline Cell WholeCell(std::int64_t value) {
  return {.Of = Cell::Kind::Whole, .Present = true, .Whole = value};
}
template <typename Number>
Cell WholeCell(const std::optional<Number>& value) {
  return value ? WholeCell(static_cast<std::int64_t>(*value)) : WholeCell();
}

// A count of runs; none reaches 2^63.
inline Cell CountCell(std::uint64_t count) {
  return WholeCell(static_cast<std::int64_t>(count));
}

inline Cell DecimalCell() { return {.Of = Cell::Kind::Decimal}; }
inline Cell DecimalCell(double value) {
  return {.Of = Cell::Kind::Decimal, .Present = true, .Number = value};
}
inline Cell DecimalCell(const std::optional<double>& value) {
  return value ? DecimalCell(*value) : DecimalCell();
}

// nullptr for none.
inline Cell WordCell(const char* word) {
  return word == nullptr
             ? Cell{.Of = Cell::Kind::Word}
             : Cell{.Of = Cell::Kind::Word, .Present = true, .Word = word};
}

// The cell as a CSV field: the number in decimal (a decimal as the
// shortest text that reads back as it), the word, or nothing.
inline std::string Text(const Cell& cell) {
  if (!cell.Present) {
    return {};
  }
  switch (cell.Of) {
    case Cell::Kind::Whole:
      return std::to_string(cell.Whole);
    case Cell::Kind::Decimal:
      return Decimal(cell.Number);
    case Cell::Kind::Word:
      break;
  }
  return cell.Word;
}
