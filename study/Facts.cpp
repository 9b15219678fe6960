/*
 * Writes a Fact as compact JSON by appending to one string: JsonText starts it, Add visits the
 * variant, and Writer's list and object cases call Add again for what they hold, so the recursion
 * goes as deep as the nesting. Set edits an object's member vector in place, which keeps the order
 * JsonText later writes.
 */
#include "Facts.h"

#include <array>

namespace {

void AddString(std::string& text, std::string_view value) {
  text += '"';
  for (const char c : value) {
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Without the cast in this test, UTF-8 bytes from 0x80 up would be negative where char is
      // signed, and be escaped here.
      constexpr std::array<char, 16> Hex = {'0', '1', '2', '3', '4', '5',
                                            '6', '7', '8', '9', 'a', 'b',
                                            'c', 'd', 'e', 'f'};
      text += "\\u00";
      text += Hex[static_cast<unsigned char>(c) >> 4];
      text += Hex[static_cast<unsigned char>(c) & 0xF];
    } else {
      text += c;
    }
  }
  text += '"';
}

// Declared ahead because Writer and Add call each other.
void Add(std::string& text, const Fact& fact);

struct Writer {
  std::string& Text;
  void operator()(std::monostate /*none*/) const { Text += "null"; }
  void operator()(bool value) const { Text += value ? "true" : "false"; }
  void operator()(std::int64_t value) const { Text += std::to_string(value); }
  void operator()(const std::string& value) const { AddString(Text, value); }
  void operator()(const Fact::List& values) const {
    Text += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      Text += i == 0 ? "" : ",";
      Add(Text, values[i]);
    }
    Text += ']';
  }
  void operator()(const Fact::Members& members) const {
    Text += '{';
    for (std::size_t i = 0; i < members.size(); ++i) {
      Text += i == 0 ? "" : ",";
      AddString(Text, members[i].first);
      Text += ':';
      Add(Text, members[i].second);
    }
    Text += '}';
  }
};

void Add(std::string& text, const Fact& fact) {
  std::visit(Writer{text}, fact.Value());
}

}  // namespace

void Fact::Set(std::string_view key, Fact value) {
  // Throws std::bad_variant_access unless this holds an object; a default Fact is null, so start
  // from Object().
  auto& members = std::get<Members>(value_);
  for (auto& member : members) {
    if (member.first == key) {
      member.second = std::move(value);
      return;
    }
  }
  members.emplace_back(std::string(key), std::move(value));
}

std::string JsonText(const Fact& fact) {
  std::string text;
  Add(text, fact);
  return text;
}
