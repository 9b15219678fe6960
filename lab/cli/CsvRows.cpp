#include "CsvRows.h"

#include <fstream>

#include "Groups.h"

std::string CsvRows::Header() const {
  std::ifstream file(path_, std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) {
    throw InputError(command_ + ": cannot read '" + Echoed(path_) + "'");
  }
  return line;
}

void CsvRows::Read(const std::string& header,
                   const std::function<void(const CsvFields&)>& each) const {
  std::ifstream file(path_, std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) {
    throw InputError(command_ + ": cannot read '" + Echoed(path_) + "'");
  }
  if (line != header) {
    Fail("has other columns than such a table has");
  }
  while (std::getline(file, line)) {
    CsvFields fields(1);
    for (const char c : line) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    each(fields);
  }
  if (file.bad()) {
    throw InputError(command_ + ": cannot read '" + Echoed(path_) + "'");
  }
}

double CsvRows::Decimal(const CsvFields& fields, std::size_t at) const {
  const std::optional<double> value = MaybeDecimal(fields, at);
  if (!value) {
    NotNumbers();
  }
  return *value;
}

std::optional<double> CsvRows::MaybeDecimal(const CsvFields& fields,
                                            std::size_t at) const {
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
  if (error != std::errc() || end != text.data() + text.size()) {
    NotNumbers();
  }
  return value;
}

int CsvRows::Group(const CsvFields& fields, std::size_t at) const {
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
  throw InputError(command_ + ": '" + Echoed(path_) + "' " + what);
}

void CsvRows::NotNumbers() const {
  Fail("has a row that is cut or not numbers where numbers belong");
}
