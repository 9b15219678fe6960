/*
 * Turns the rows of one part into a byte string and back. A Fields function lists the members of
 * each row type, and Writer and Reader both walk it, recursing from PartRows through vectors,
 * pairs and optionals down to numbers and enums. Nothing in the bytes marks a type or a field, so
 * both sides must visit the same members in the same order. A marker and the build id stand in
 * front and are checked before the rows are read.
 */
#include "PartBytes.h"

#include <concepts>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "CsvColumns.h"
#include "MeasureStats.h"
#include "Measures.h"
#include "StepValues.h"

namespace {

// Each row type's fields, in one order for writing and reading: `P` is the
// type or its const, as the archive writes or reads.
template <typename P, typename T>
concept Is = std::same_as<std::remove_const_t<P>, T>;

// A member added to a row type must be added to its Fields too: one left out is neither written
// nor read back, and keeps its initial value.
template <typename A, Is<DesignPoint> P>
void Fields(A& a, P& p) {
  a(p.Slider, p.APercent, p.BPercent, p.Width, p.Height, p.ASurvivesWith,
    p.BDiesWith);
}
template <typename A, Is<PairCounts> P>
void Fields(A& a, P& p) {
  a(p.AA, p.BB, p.AB, p.AE, p.BE, p.EE);
}
template <typename A, Is<ClusterCounts> P>
void Fields(A& a, P& p) {
  a(p.ClustersA, p.LargestA, p.ClustersB, p.LargestB, p.SquaresA, p.SquaresB);
}
template <typename A, Is<DomainLengths> P>
void Fields(A& a, P& p) {
  a(p.A, p.B);
}
template <typename A, Is<LongEntry> P>
void Fields(A& a, P& p) {
  a(p.Table, p.Group, p.Key, p.Value);
}
template <typename A, Is<GenerationRow> P>
void Fields(A& a, P& p) {
  a(p.Generation, p.GroupA, p.GroupB, p.CellsChanged, p.Draws, p.Pairs,
    p.Unchanged, p.Clusters, p.Domains, p.Long);
}
template <typename A, Is<SweepRow> P>
void Fields(A& a, P& p) {
  a(p.Point, p.Seed, p.FinalA, p.FinalB, p.Generations, p.EndedAt, p.Reason,
    p.Period, p.DiedOutA, p.DiedOutB, p.Steps);
}
template <typename A, Is<Interval> P>
void Fields(A& a, P& p) {
  a(p.Low, p.High);
}
template <typename A, Is<SummaryRow> P>
void Fields(A& a, P& p) {
  a(p.Point, p.Ending, p.Runs, p.Count, p.Proportion, p.Wilson);
}
template <typename A, Is<SurvivalRow> P>
void Fields(A& a, P& p) {
  a(p.Point, p.Group, p.Generation, p.AtRisk, p.Died, p.Survival, p.Low,
    p.High);
}
template <typename A, Is<PeopleCountRow> P>
void Fields(A& a, P& p) {
  a(p.Point, p.Generation, p.Group, p.People, p.Runs);
}
template <typename A, Is<ValueCountRow> P>
void Fields(A& a, P& p) {
  a(p.Point, p.Generation, p.Value, p.Runs);
  // Column is a pointer, whose address means nothing in another process, so its text is written
  // and Reader::Name looks it up again.
  a.Name(p.Column);
}
template <typename A, Is<PartRows> P>
void Fields(A& a, P& p) {
  // With all eight vectors empty this comes to eight counts of 8 bytes, 64 bytes.
  a(p.RunsAt, p.Finals, p.Steps, p.StepRuns, p.Summary, p.Survival, p.Counts,
    p.Values);
}

// The types copied as raw bytes. Rows are told from them by this test, as a number has no Fields
// function.
template <typename T>
concept Plain = std::is_arithmetic_v<T> || std::is_enum_v<T>;

class Writer {
 public:
  // A fold over the comma runs left to right, which keeps the bytes in the order of Fields.
  template <typename... T>
  void operator()(const T&... values) {
    (Put(values), ...);
  }
  // The length, then the characters without the ending zero.
  void Name(const char* name) {
    const std::string_view text(name);
    Put(static_cast<std::uint64_t>(text.size()));
    out_.append(text);
  }
  std::string Take() { return std::move(out_); }

 private:
  template <Plain T>
  void Put(const T& value) {
    char bytes[sizeof(T)];
    // Copies the value in the machine's own width and byte order, with no conversion.
    std::memcpy(bytes, &value, sizeof(T));
    out_.append(bytes, sizeof(T));
  }
  // An empty optional is its flag alone, with no room kept for a value.
  template <typename T>
  void Put(const std::optional<T>& value) {
    Put(value.has_value());
    if (value) {
      Put(*value);
    }
  }
  // Three std::uint32_t values take 8 + 12 = 20 bytes.
  template <typename T>
  void Put(const std::vector<T>& values) {
    Put(static_cast<std::uint64_t>(values.size()));
    for (const T& value : values) {
      Put(value);
    }
  }
  template <typename T, typename U>
  void Put(const std::pair<T, U>& pair) {
    Put(pair.first);
    Put(pair.second);
  }
  // Vectors, pairs and optionals fit this template too, but their own overloads are more
  // specialised and are chosen first.
  template <typename T>
  requires(!Plain<T>) void Put(const T& row) { Fields(*this, row); }

  std::string out_;
};

class Reader {
 public:
  // Holds a view and copies nothing, so the bytes must outlive the reader.
  explicit Reader(std::string_view in) : in_(in) {}

  template <typename... T>
  void operator()(T&... values) {
    (Get(values), ...);
  }
  // The step rows' column of that name, whose name has static storage.
  void Name(const char*& name) {
    std::uint64_t size = 0;
    Get(size);
    // This text lies in the caller's bytes, so the row is given the column table's own pointer,
    // which outlasts them.
    const std::string_view text = Take(size);
    for (const auto& column : RunColumns) {
      if (text == column.Name) {
        name = column.Name;
        return;
      }
    }
    for (const auto& column : AllMeasureColumns) {
      if (text == column.Name) {
        name = column.Name;
        return;
      }
    }
    throw std::invalid_argument("a count of a column no step row has");
  }
  bool AtEnd() const { return in_.empty(); }
  // Reads take their bytes here, so the length is checked before a view is handed out or the
  // position moves.
  std::string_view Take(std::uint64_t size) {
    if (size > in_.size()) {
      throw std::invalid_argument("cut short");
    }
    const std::string_view taken = in_.substr(0, size);
    in_.remove_prefix(size);
    return taken;
  }

 private:
  template <Plain T>
  void Get(T& value) {
    // The value may start at an address not aligned for T, so it is copied and not read through a
    // cast pointer.
    std::memcpy(&value, Take(sizeof(T)).data(), sizeof(T));
  }
  template <typename T>
  void Get(std::optional<T>& value) {
    bool has = false;
    Get(has);
    value.reset();
    if (has) {
      Get(value.emplace());
    }
  }
  template <typename T>
  void Get(std::vector<T>& values) {
    std::uint64_t size = 0;
    Get(size);
    // Each element takes a byte at least: a size beyond the bytes left is
    // not a part's, and is not reserved.
    if (size > in_.size()) {
      throw std::invalid_argument("cut short");
    }
    values.resize(size);
    for (T& value : values) {
      Get(value);
    }
  }
  template <typename T, typename U>
  void Get(std::pair<T, U>& pair) {
    Get(pair.first);
    Get(pair.second);
  }
  template <typename T>
  requires(!Plain<T>) void Get(T& row) { Fields(*this, row); }

  std::string_view in_;
};

// Comes first, so that other bytes are refused before a length is read from them.
constexpr std::string_view Magic = "tolvane part\n";

}  // namespace

std::string BytesOf(const PartRows& rows, std::string_view build) {
  Writer writer;
  writer.Name(std::string(build).c_str());
  writer(rows);
  return std::string(Magic) + writer.Take();
}

PartRows PartRowsOf(std::string_view bytes, std::string_view build) {
  if (!bytes.starts_with(Magic)) {
    throw std::invalid_argument("not a part of a sweep");
  }
  Reader reader(bytes.substr(Magic.size()));
  std::uint64_t size = 0;
  // Reads the id's length and text directly, since Reader::Name accepts column names and nothing
  // else.
  reader(size);
  if (reader.Take(size) != build) {
    throw std::invalid_argument("a part made by another build");
  }
  PartRows rows;
  reader(rows);
  // The rows say themselves where they end, so bytes left over mean the input is not what BytesOf
  // wrote.
  if (!reader.AtEnd()) {
    throw std::invalid_argument("more than a part");
  }
  return rows;
}
