#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Endings.h"
#include "InputError.h"
#include "Sidecar.h"

// A CSV file that the lab wrote, read back beside its sidecar (and checked
// against it): its header, then its rows as fields. Messages name the
// command that reads it ("merge: ..."), the file and, for a row, its line
// (counting the header as line 1).
using CsvFields = std::vector<std::string>;

// `name`, checked while compiling to be the name of one of `columns` (a
// table of the engine's, as CsvColumns.h and TableColumns.h have them), so
// that a table read back by its columns' names asks only for names its
// writer has.
template <typename Columns>
consteval std::string_view NamedIn(const Columns& columns,
                                   std::string_view name) {
  for (const auto& column : columns) {
    if (name == column.Name) {
      return name;
    }
  }
  // Not a constant expression: the call does not compile.
  throw std::logic_error("no column of the table has this name");
}

class CsvRows {
 public:
  CsvRows(std::string command, const CheckedInput& input)
      : command_(std::move(command)), input_(input) {}

  const std::string& Path() const { return input_.Path(); }

  // The first line; InputError when there is none.
  std::string Header() const;
  // Calls `each` with the fields of every row below the header, which must
  // be `header`: InputError otherwise, and for a blank line, a row with more
  // or fewer fields than the header has columns, and a field that is an
  // infinity or not a number ("inf", "nan"), whichever column it is in.
  void Read(const std::string& header,
            const std::function<void(const CsvFields&)>& each) const;

  // Where the column `name` is among `header`'s, counting from 0, for the
  // fields that Read hands on: an InputError "COMMAND: 'FILE' has no column
  // 'NAME'" where the header has none of that name.
  std::size_t Column(const std::string& header, std::string_view name) const;

  // A field read as a whole number, or as a real number (empty is none); an
  // InputError for anything else.
  template <typename Number>
  Number Whole(const CsvFields& fields, std::size_t at) const {
    Number value{};
    const std::string& text = at < fields.size() ? fields[at] : std::string();
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() ||
        end != text.data() + text.size()) {
      NotNumbers();
    }
    return value;
  }
  double Real(const CsvFields& fields, std::size_t at) const;
  std::optional<double> MaybeReal(const CsvFields& fields,
                                  std::size_t at) const;
  // "a" or "b" as a group's number; an ending by its name.
  int Group(const CsvFields& fields, std::size_t at) const;
  EndedBecause Ending(const CsvFields& fields, std::size_t at) const;

  // "merge: 'FILE' " followed by `what`, with "line N " before it while a
  // row is read.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  // Throws for a row that is not one of the header's, as Read says.
  void Check(const CsvFields& fields) const;
  [[noreturn]] void NotNumbers() const;

  std::string command_;
  const CheckedInput& input_;
  // The row being read, for messages: its line (0 outside Read) and the
  // header's names of its columns.
  mutable std::int64_t line_ = 0;
  mutable CsvFields columns_;
};
