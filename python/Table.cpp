/*
 * Turns a table's parts into numpy arrays by column name or into CSV text, walking the parts in
 * the order they were added. Parts of cells choose an array type from the column's kind, while
 * parts of numbers hand numpy the vectors they already hold. Both outputs rely on rows_, so every
 * part must cover that many rows.
 */
#include "Table.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <limits>
#include <map>

namespace py = pybind11;

namespace {

py::array NaNs(std::size_t rows) {
  py::array_t<double> values(static_cast<py::ssize_t>(rows));
  std::fill_n(values.mutable_data(), rows,
              std::numeric_limits<double>::quiet_NaN());
  return values;
}

}  // namespace

std::vector<std::string> Table::Names() const {
  std::vector<std::string> names;
  for (const auto& part : parts_) {
    for (std::size_t column = 0; column < part->Columns(); ++column) {
      names.emplace_back(part->Name(column));
    }
  }
  return names;
}

void Table::AddNumbers(std::vector<const char*> names,
                       std::vector<Numbers> columns) {
  // Counted from the first column alone, before the vector is moved into the part; nothing here
  // compares the other columns' lengths with it.
  rows_ = columns.empty()
              ? 0
              : std::visit([](const auto& values) { return values->size(); },
                           columns.front());
  parts_.push_back(
      std::make_shared<NumbersPart>(std::move(names), std::move(columns)));
}

py::dict Table::Arrays() const {
  py::dict arrays;
  for (const auto& part : parts_) {
    for (std::size_t column = 0; column < part->Columns(); ++column) {
      // A dict has one entry a name: of two columns with the same name only the later array stays,
      // though Names lists both.
      arrays[py::str(part->Name(column))] = part->Array(column, rows_);
    }
  }
  return arrays;
}

py::array Table::CellsPart::Array(std::size_t column, std::size_t rows) const {
  const auto size = static_cast<py::ssize_t>(rows);
  switch (Kind(column)) {
    case TableValue::Kind::Whole: {
      py::array_t<std::int64_t> wholes(size);
      // int64 has no NaN, so one empty cell drops this array and the column is read again as
      // doubles: 3, empty, 5 becomes 3.0, NaN, 5.0.
      if (Wholes(column, wholes.mutable_data())) {
        return wholes;
      }
      py::array_t<double> numbers(size);
      Numbers(column, numbers.mutable_data());
      return numbers;
    }
    case TableValue::Kind::Real: {
      py::array_t<double> numbers(size);
      Numbers(column, numbers.mutable_data());
      return numbers;
    }
    case TableValue::Kind::Word:
      break;
  }
  std::vector<const char*> cells(rows);
  Words(column, cells.data());
  // The words are a handful of names: one str object each.
  std::map<const char*, py::str> words;
  py::array objects(py::dtype("O"), std::vector<py::ssize_t>{size});
  auto* out = static_cast<PyObject**>(objects.mutable_data());
  // Without rows there is no word to find, yet the column stays an object array.
  bool any = rows == 0;
  const py::float_ missing(std::numeric_limits<double>::quiet_NaN());
  for (std::size_t i = 0; i < rows; ++i) {
    py::object value = missing;
    if (cells[i] != nullptr) {
      auto found = words.find(cells[i]);
      if (found == words.end()) {
        found = words.emplace(cells[i], py::str(cells[i])).first;
      }
      value = found->second;
      any = true;
    }
    // Each slot owns a reference: the one numpy may have put there is dropped first, then
    // release() hands over the new one without lowering its count.
    Py_XDECREF(out[i]);
    out[i] = value.release().ptr();
  }
  return any ? std::move(objects) : NaNs(rows);
}

py::array Table::NumbersPart::Array(std::size_t column,
                                    std::size_t /*rows*/) const {
  return std::visit(
      [](const auto& values) -> py::array {
        using Values = std::decay_t<decltype(values)>;
        // Copies the shared_ptr, not the numbers. The capsule deletes this copy once numpy lets go
        // of the array, so the vector stays alive even if the table goes first.
        auto* owned = new Values(values);
        const py::capsule owner(
            owned, [](void* held) { delete static_cast<Values*>(held); });
        py::array_t<typename Values::element_type::value_type> array(
            static_cast<py::ssize_t>((*owned)->size()), (*owned)->data(),
            owner);
        // The table's CSV is of these values: they stay as they were made.
        array.attr("flags").attr("writeable") = false;
        return array;
      },
      Of[column]);
}

std::string Table::NumbersPart::Line(std::size_t row) const {
  std::string line;
  for (std::size_t column = 0; column < Of.size(); ++column) {
    if (column > 0) {
      line += ',';
    }
    if (const auto* wholes = std::get_if<Wholes>(&Of[column])) {
      line += Text(WholeValue((**wholes)[row]));
    } else {
      const double number = (*std::get<Reals>(Of[column]))[row];
      // NaN marks an empty cell in these vectors, so it is passed on as a value without a number.
      line += Text(std::isnan(number) ? RealValue() : RealValue(number));
    }
  }
  return line;
}

std::string Table::Csv() const {
  std::string text;
  const std::vector<std::string> names = Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += (i == 0 ? "" : ",") + names[i];
  }
  text += '\n';
  for (std::size_t row = 0; row < rows_; ++row) {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      if (i > 0) {
        text += ',';
      }
      text += parts_[i]->Line(row);
    }
    text += '\n';
  }
  return text;
}
