/*
 * Turns the blocks of bytes of an input into lines, checks each row against the header and hands
 * its fields to a callback, which reads them by position with the field readers. Read keeps the
 * current line number and the header's names in mutable members, and Fail uses the number to say
 * where an error lies. Because of that shared state, an object can serve one Read at a time.
 */
#include "CsvRows.h"

#include <cmath>
#include <string_view>

#include "Groups.h"

namespace {

// Every comma splits, as there is no quoting. It starts with one empty field, so "a,,b" gives
// three fields and an empty line gives one.
CsvFields Split(const std::string& line) {
  CsvFields fields(1);
  for (const char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

std::string CsvRows::Header() const {
  std::string line;
  bool ended = false;
  // A block may end before the header does, so pieces are added up until a newline is seen.
  input_.Read([&](std::string_view bytes) {
    const std::size_t end = bytes.find('\n');
    line.append(bytes.substr(0, end));
    ended = end != std::string_view::npos;
    return !ended;
  });
  // A file that begins with a newline has a header, if an empty one, and is not refused here.
  if (line.empty() && !ended) {
    Fail("is empty");
  }
  return line;
}

void CsvRows::Read(const std::string& header,
                   const std::function<void(const CsvFields&)>& each) const {
  line_ = 0;
  columns_ = Split(header);
  std::string line;
  const auto take = [&] {
    ++line_;
    if (line_ == 1) {
      if (line != header) {
        line_ = 0;
        Fail("has other columns than such a table has");
      }
    } else if (line.empty()) {
      Fail("is blank");
    } else {
      const CsvFields fields = Split(line);
      Check(fields);
      each(fields);
    }
    line.clear();
  };
  input_.Read([&](std::string_view bytes) {
    // A block can hold several lines or part of one. What follows its last newline waits in line
    // for the next block: "ab\nc" and then "d\n" give the rows "ab" and "cd".
    for (std::size_t end = 0; (end = bytes.find('\n')) != bytes.npos;) {
      line.append(bytes.substr(0, end));
      take();
      bytes.remove_prefix(end + 1);
    }
    line.append(bytes);
    return true;
  });
  // A last line without its end, as a cut file has.
  if (!line.empty()) {
    take();
  }
  if (line_ == 0) {
    Fail("is empty");
  }
  line_ = 0;
}

std::size_t CsvRows::Column(const std::string& header,
                            std::string_view name) const {
  const CsvFields names = Split(header);
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (names[at] == name) {
      return at;
    }
  }
  Fail("has no column '" + Echoed(std::string(name)) + "'");
}

double CsvRows::Real(const CsvFields& fields, std::size_t at) const {
  const std::optional<double> value = MaybeReal(fields, at);
  if (!value) {
    NotNumbers();
  }
  return *value;
}

std::optional<double> CsvRows::MaybeReal(const CsvFields& fields,
                                         std::size_t at) const {
  // A field beyond the row's end is an error, while an empty one is no value; Real refuses both.
  if (at >= fields.size()) {
    NotNumbers();
  }
  const std::string& text = fields[at];
  if (text.empty()) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "1.5x" is caught only by comparing
  // the end.
  if (error != std::errc() || end != text.data() + text.size()) {
    NotNumbers();
  }
  return value;
}

void CsvRows::Check(const CsvFields& fields) const {
  if (fields.size() != columns_.size()) {
    Fail("has " + std::to_string(fields.size()) +
         " fields where the header has " + std::to_string(columns_.size()));
  }
  // The counts are equal by now, so columns_[at] is in range. Text such as "a" passes, since only
  // a field that reads in full as an infinity or a NaN is refused.
  for (std::size_t at = 0; at < fields.size(); ++at) {
    const std::string& text = fields[at];
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() &&
        !std::isfinite(value)) {
      Fail("has '" + Echoed(text) + "' in column " + std::to_string(at + 1) +
           " (" + Echoed(columns_[at]) + "), where a finite number belongs");
    }
  }
}

int CsvRows::Group(const CsvFields& fields, std::size_t at) const {
  // The position in GroupNames is the group's number.
  for (std::size_t group = 0; group < GroupNames.size(); ++group) {
    if (at < fields.size() && fields[at] == GroupNames[group]) {
      return static_cast<int>(group);
    }
  }
  Fail("names a group that is not a or b");
}

EndedBecause CsvRows::Ending(const CsvFields& fields, std::size_t at) const {
  for (const EndingName& one : EndingNames) {
    if (at < fields.size() && fields[at] == one.Name) {
      return one.Reason;
    }
  }
  Fail("names an ending that is not one");
}

void CsvRows::Fail(const std::string& what) const {
  const std::string line =
      line_ > 0 ? "line " + std::to_string(line_) + " " : "";
  throw InputError(command_ + ": '" + Echoed(Path()) + "' " + line + what);
}

void CsvRows::NotNumbers() const {
  Fail("is cut or not numbers where numbers belong");
}
