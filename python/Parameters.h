#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Measures.h"
#include "PlanError.h"
#include "PlanSpec.h"

// One call's parameters read into the engine's specs, and the engine's
// refusals of them said in Python's words, naming the parameter. The
// package has checked their types: a whole number is a Python int, several
// are a list of them or a range. A whole number beyond 64 bits is read as a
// stand-in near the end of 64 bits on its side, which its field's bounds
// refuse, each such number its own stand-in, none a number given; its own
// digits are kept by its field and stand-in for the message.
class Parameters {
 public:
  // `start`: the parameter that names the set-up ("start" of a sweep,
  // "name" of a set-up).
  explicit Parameters(const char* start) : start_(start) {}

  std::int64_t Whole(const pybind11::handle& value, PlanField field);
  // None: none.
  std::optional<std::int64_t> Maybe(const pybind11::handle& value,
                                    PlanField field);
  // A list of ints or a range, all its values.
  std::vector<std::int64_t> Wholes(const pybind11::handle& values,
                                   PlanField field);
  // A range's first and last values (the first alone for one value, none
  // for none), in place of its values: the bounds of a range of any length
  // are checked by them, as its values lie between them, each once.
  std::vector<std::int64_t> Ends(const pybind11::handle& values,
                                 PlanField field);
  // A whole number the binding checks itself, as no field of the engine's
  // holds it: ValueError "NAME: VALUE is not in LEAST..MOST" outside.
  static std::int64_t InRange(const pybind11::handle& value, const char* name,
                              std::int64_t least, std::int64_t most);
  // A size, (width, height) ints as the package made it of what was given.
  SizeSpec Size(const pybind11::handle& value, PlanField field);
  // Sizes: a list of (width, height).
  std::vector<SizeSpec> Sizes(const pybind11::handle& values, PlanField field);
  // A set-up's name; ValueError for one that is not.
  SetupKind Setup(const std::string& name);
  // Measures by their names; ValueError for one that is not.
  static MeasureSet Measures(const std::vector<std::string>& names);

  // What `make` makes of the parameters, which it reads through this; a
  // PlanError raised as a ValueError in Python's words.
  template <typename Make>
  auto Checked(const Make& make) {
    try {
      auto made = Attempt(make);
      if (beyond_.empty()) {
        return made;
      }
      // A value beyond 64 bits that its field's bounds took (their most
      // being the most of 64 bits) is read anew near the least of 64 bits,
      // for the bounds to refuse it and so say themselves.
      below_ = beyond_.begin()->first.first;
      Attempt(make);
      throw pybind11::value_error(NameOf(*below_) + ": out of range");
    } catch (const PlanError& error) {
      throw pybind11::value_error(Said(error));
    }
  }

  // The error in Python's words: "sliders: 11 is not in 0..10".
  std::string Said(const PlanError& error) const;

 private:
  std::string NameOf(PlanField field) const;

  // What `make` makes, reading the parameters afresh. A number given that
  // is a stand-in already handed out is only known once it is read: then
  // `make` is tried once more, each stand-in now apart from every number
  // given.
  template <typename Make>
  auto Attempt(const Make& make) {
    for (;;) {
      beyond_.clear();
      standIns_.clear();
      clash_ = false;
      try {
        return make();
      } catch (const PlanError&) {
        if (!clash_) {
          throw;
        }
      }
    }
  }
  // The next stand-in on the side of the most (or of the least) of 64 bits.
  std::int64_t StandIn(bool most);

  const char* start_;
  std::optional<SetupKind> setup_;
  std::optional<PlanField> below_;  // read beyond 64 bits near their least
  // The digits of each value beyond 64 bits, by field and stand-in.
  std::map<std::pair<PlanField, std::int64_t>, std::string> beyond_;
  std::set<std::int64_t> standIns_;  // handed out in this attempt
  std::set<std::int64_t> given_;     // numbers given near the ends of 64 bits
  bool clash_ = false;               // a number given was a stand-in
};

// The engine's refusals said where no call is at hand (a sweep that cannot
// start its workers), naming a sweep's parameters.
std::string SaidOfSweep(const PlanError& error);
