#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "CsvColumns.h"
#include "TableValue.h"

// A table as the lab writes it: columns in order, each from one of the
// table's parts, a part being the columns of one kind of row over rows it
// shares, or columns of numbers held as the arrays Python is handed.
// Its CSV is the lab's, line for line (CsvLine, Text); its arrays are the
// cells' values, without text in between.
class Table {
 public:
  // A column of whole numbers, one a row.
  using Wholes = std::shared_ptr<const std::vector<std::int64_t>>;
  // A column of real numbers, one a row, NaN where empty.
  using Reals = std::shared_ptr<const std::vector<double>>;
  using Numbers = std::variant<Wholes, Reals>;

  // Adds `columns` over `rows`: row i of the table is rows[at[i]], or
  // rows[i] without `at`. Every part has the table's number of rows.
  template <typename Row, typename Columns>
  void Add(const Columns& columns, std::shared_ptr<const std::vector<Row>> rows,
           std::shared_ptr<const std::vector<std::uint32_t>> at = nullptr) {
    rows_ = at ? at->size() : rows->size();
    parts_.push_back(std::make_shared<RowsPart<Row>>(
        std::vector<CsvColumn<Row>>(std::begin(columns), std::end(columns)),
        std::move(rows), std::move(at)));
  }

  // Adds columns of numbers by name, every one of the table's number of
  // rows: the table's one copy of them, which Python is handed as
  // read-only arrays.
  void AddNumbers(std::vector<const char*> names, std::vector<Numbers> columns);

  std::size_t Rows() const { return rows_; }
  std::vector<std::string> Names() const;

  // Each column by name as a numpy array, in order, as pandas reads the
  // lab's CSV: whole numbers as int64, or float64 with NaN where some
  // are empty; decimals as float64, NaN for empty; words as objects, str
  // or NaN (float64 NaN throughout where all are empty).
  pybind11::dict Arrays() const;

  // The header and every row, each ended by a newline.
  std::string Csv() const;

 private:
  struct Part {
    virtual ~Part() = default;
    virtual std::size_t Columns() const = 0;
    virtual const char* Name(std::size_t column) const = 0;
    // The column of `rows` rows as a numpy array (see Arrays).
    virtual pybind11::array Array(std::size_t column,
                                  std::size_t rows) const = 0;
    virtual std::string Line(std::size_t row) const = 0;
  };

  // A part whose columns give cells, made into arrays by their kinds.
  struct CellsPart : Part {
    pybind11::array Array(std::size_t column, std::size_t rows) const final;
    // The column's kind, from a row that has no values.
    virtual TableValue::Kind Kind(std::size_t column) const = 0;
    // A column of whole numbers into `out`, one a row; whether none is
    // empty.
    virtual bool Wholes(std::size_t column, std::int64_t* out) const = 0;
    // A column of numbers into `out`, NaN where empty.
    virtual void Numbers(std::size_t column, double* out) const = 0;
    // A column of words into `out`, nullptr where empty.
    virtual void Words(std::size_t column, const char** out) const = 0;
  };

  template <typename Row>
  struct RowsPart : CellsPart {
    RowsPart(std::vector<CsvColumn<Row>> columns,
             std::shared_ptr<const std::vector<Row>> rows,
             std::shared_ptr<const std::vector<std::uint32_t>> at)
        : Of(std::move(columns)), Rows(std::move(rows)), At(std::move(at)) {}

    const Row& RowAt(std::size_t row) const {
      return (*Rows)[At ? (*At)[row] : row];
    }
    std::size_t Columns() const override { return Of.size(); }
    const char* Name(std::size_t column) const override {
      return Of[column].Name;
    }
    TableValue::Kind Kind(std::size_t column) const override {
      return Of[column].Value(Row{}).Of;
    }
    // out[i] = convert(the value of row i), for every row: the loops over a
    // column, in one place.
    template <typename Out, typename Convert>
    void Fill(std::size_t column, Out* out, const Convert& convert) const {
      const auto value = Of[column].Value;
      const Row* rows = Rows->data();
      if (At) {
        for (std::size_t i = 0; i < At->size(); ++i) {
          out[i] = convert(value(rows[(*At)[i]]));
        }
      } else {
        for (std::size_t i = 0; i < Rows->size(); ++i) {
          out[i] = convert(value(rows[i]));
        }
      }
    }
    bool Wholes(std::size_t column, std::int64_t* out) const override {
      bool whole = true;
      Fill(column, out, [&](const TableValue& value) {
        whole = whole && value.Present;
        return value.Whole;
      });
      return whole;
    }
    void Numbers(std::size_t column, double* out) const override {
      Fill(column, out, [](const TableValue& value) {
        if (!value.Present) {
          return std::numeric_limits<double>::quiet_NaN();
        }
        return value.Of == TableValue::Kind::Whole
                   ? static_cast<double>(value.Whole)
                   : value.Number;
      });
    }
    void Words(std::size_t column, const char** out) const override {
      Fill(column, out, [](const TableValue& value) {
        return value.Present ? value.Word : nullptr;
      });
    }
    std::string Line(std::size_t row) const override {
      return CsvLine(Of, RowAt(row));
    }

    std::vector<CsvColumn<Row>> Of;
    std::shared_ptr<const std::vector<Row>> Rows;
    std::shared_ptr<const std::vector<std::uint32_t>> At;
  };

  struct NumbersPart : Part {
    NumbersPart(std::vector<const char*> names, std::vector<Numbers> columns)
        : Names(std::move(names)), Of(std::move(columns)) {}

    std::size_t Columns() const override { return Of.size(); }
    const char* Name(std::size_t column) const override {
      return Names[column];
    }
    pybind11::array Array(std::size_t column, std::size_t rows) const override;
    std::string Line(std::size_t row) const override;

    std::vector<const char*> Names;
    std::vector<Numbers> Of;
  };

  std::vector<std::shared_ptr<const Part>> parts_;
  std::size_t rows_ = 0;
};
