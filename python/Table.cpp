#include "Table.h"

#include <pybind11/numpy.h>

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

py::dict Table::Arrays() const {
  const auto size = static_cast<py::ssize_t>(rows_);
  py::dict arrays;
  for (const auto& part : parts_) {
    for (std::size_t column = 0; column < part->Columns(); ++column) {
      py::array array;
      switch (part->Kind(column)) {
        case Cell::Kind::Whole: {
          py::array_t<std::int64_t> wholes(size);
          const bool whole = part->Wholes(column, wholes.mutable_data());
          array = std::move(wholes);
          if (!whole) {
            py::array_t<double> numbers(size);
            part->Numbers(column, numbers.mutable_data());
            array = std::move(numbers);
          }
          break;
        }
        case Cell::Kind::Decimal: {
          py::array_t<double> numbers(size);
          part->Numbers(column, numbers.mutable_data());
          array = std::move(numbers);
          break;
        }
        case Cell::Kind::Word: {
          std::vector<const char*> cells(rows_);
          part->Words(column, cells.data());
          // The words are a handful of names: one str object each.
          std::map<const char*, py::str> words;
          py::array objects(py::dtype("O"), std::vector<py::ssize_t>{size});
          auto* out = static_cast<PyObject**>(objects.mutable_data());
          bool any = rows_ == 0;
          const py::float_ missing(std::numeric_limits<double>::quiet_NaN());
          for (std::size_t i = 0; i < rows_; ++i) {
            py::object value = missing;
            if (cells[i] != nullptr) {
              auto found = words.find(cells[i]);
              if (found == words.end()) {
                found = words.emplace(cells[i], py::str(cells[i])).first;
              }
              value = found->second;
              any = true;
            }
            Py_XDECREF(out[i]);
            out[i] = value.release().ptr();
          }
          array = any ? std::move(objects) : NaNs(rows_);
          break;
        }
      }
      arrays[py::str(part->Name(column))] = std::move(array);
    }
  }
  return arrays;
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
