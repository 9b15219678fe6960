#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// A small JSON value, its members in the order they were added: how the
// engine says what a plan's runs are (PlanFacts.h), for every front end to
// turn into its own JSON (the lab's QJsonObject, Python's dict). Numbers
// are whole: every fact of a plan is.
class Fact {
 public:
  using List = std::vector<Fact>;
  using Members = std::vector<std::pair<std::string, Fact>>;

  Fact() = default;  // null
  // NOLINTBEGIN(google-explicit-constructor): a fact is written as its value
  Fact(bool value) : value_(value) {}
  template <typename Whole>
  requires(std::is_integral_v<Whole> && !std::is_same_v<Whole, bool>)
      Fact(Whole value)
      : value_(static_cast<std::int64_t>(value)) {}
  Fact(std::string value) : value_(std::move(value)) {}
  Fact(const char* value) : value_(std::string(value)) {}
  Fact(List values) : value_(std::move(values)) {}
  Fact(Members members) : value_(std::move(members)) {}
  // NOLINTEND(google-explicit-constructor)

  // An object without members.
  static Fact Object() { return Fact(Members{}); }

  // Sets member `key` of an object: in its place where it is there, else
  // after the others.
  void Set(std::string_view key, Fact value);

  const std::variant<std::monostate, bool, std::int64_t, std::string, List,
                     Members>&
  Value() const {
    return value_;
  }

 private:
  std::variant<std::monostate, bool, std::int64_t, std::string, List, Members>
      value_;
};

// `fact` as compact JSON text, members in their order; strings are taken
// as UTF-8 and written as they are but for the escapes JSON needs.
std::string JsonText(const Fact& fact);
