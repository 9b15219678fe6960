#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DecimalText.h"

// One value of a table, typed: a whole number, a real number or a word, or
// none (an empty field). An empty value keeps its kind, so that a column's
// kind is known from any row, even one without its value: the CSV writes
// the value's text, and the module hands a column on as an array of its
// kind.
// Sixteen bytes, so that a column's accessor returns it in registers. Of
// its union one member is initialised, as a union's can be.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
struct TableValue {
  enum class Kind : std::uint8_t { Whole, Real, Word };
  Kind Of = Kind::Whole;
  bool Present = false;
  // Its kind's value, read only where Present.
  union {
    std::int64_t Whole = 0;
    double Number;
    const char* Word;  // a name with static storage
  };
};

inline TableValue WholeValue() { return {}; }
inline TableValue WholeValue(std::int64_t value) {
  return {.Of = TableValue::Kind::Whole, .Present = true, .Whole = value};
}
template <typename Number>
TableValue WholeValue(const std::optional<Number>& value) {
  return value ? WholeValue(static_cast<std::int64_t>(*value)) : WholeValue();
}

// A count of runs; none reaches 2^63.
inline TableValue CountValue(std::uint64_t count) {
  return WholeValue(static_cast<std::int64_t>(count));
}

inline TableValue RealValue() { return {.Of = TableValue::Kind::Real}; }
inline TableValue RealValue(double value) {
  return {.Of = TableValue::Kind::Real, .Present = true, .Number = value};
}
inline TableValue RealValue(const std::optional<double>& value) {
  return value ? RealValue(*value) : RealValue();
}

// nullptr for none.
inline TableValue WordValue(const char* word) {
  return word == nullptr
             ? TableValue{.Of = TableValue::Kind::Word}
             : TableValue{
                   .Of = TableValue::Kind::Word, .Present = true, .Word = word};
}

// The value as a CSV field: the number in decimal (a real number as the
// shortest text that reads back as it), the word, or nothing.
inline std::string Text(const TableValue& value) {
  if (!value.Present) {
    return {};
  }
  switch (value.Of) {
    case TableValue::Kind::Whole:
      return std::to_string(value.Whole);
    case TableValue::Kind::Real:
      return DecimalText(value.Number);
    case TableValue::Kind::Word:
      break;
  }
  return value.Word;
}
