/*
 * Explains a failed command line better than the parser's own text does. ParseMessage reads argv a
 * second time: it finds the command, checks each long option after it, and returns at the first
 * one that is unknown or repeated. Where it finds neither, the parser's text stands.
 * UnknownFirstOption covers the line that starts with an option, and both take their hints from
 * Suggestion, which ranks known names by edit distance.
 */
#include "ParseMessages.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "InputError.h"

namespace {

// The edits (insertions, deletions, changes) that make one word the other.
std::size_t Distance(const std::string& one, const std::string& other) {
  // Only one row of the distance table is kept: row[j] is the cost of turning the letters of `one`
  // read so far into the first j letters of `other`. It starts as 0, 1, 2 and so on, the
  // insertions needed from nothing.
  std::vector<std::size_t> row(other.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= one.size(); ++i) {
    // The value up and to the left, saved because row[j - 1] is overwritten before it is needed.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= other.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                         diagonal + (one[i - 1] == other[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[other.size()];
}

// " (did you mean '--csv'?)" for the known name nearest `word`, if one is
// near enough to be a slip.
std::string Suggestion(const std::string& word,
                       const std::vector<std::string>& known) {
  const std::string* nearest = nullptr;
  // Accepts at most two edits: "--sed" is 1 from "--seed", and the swapped "--cvs" is 2 from
  // "--csv". Of equally near names the first stays.
  std::size_t least = 3;
  for (const std::string& name : known) {
    const std::size_t distance = Distance(word, name);
    if (distance < least) {
      least = distance;
      nearest = &name;
    }
  }
  return nearest != nullptr ? " (did you mean '" + *nearest + "'?)" : "";
}

std::vector<std::string> LongNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      names.push_back("--" + name);
    }
  }
  return names;
}

const CLI::Option* OptionNamed(const CLI::App& command,
                               const std::string& word) {
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      if (word == "--" + name) {
        return option;
      }
    }
  }
  return nullptr;
}

// The option a word names, without a value given as "--name=value".
std::string OptionWord(const std::string& word) {
  // Without '=', find gives npos and substr keeps the whole word.
  return word.substr(0, word.find('='));
}

}  // namespace

std::string ParseMessage(const CLI::App& app, const CLI::ParseError& error,
                         int argc, char** argv) {
  if (argc < 2) {
    return error.what();
  }
  const std::string name = argv[1];
  const CLI::App* command = nullptr;
  // The empty filter asks for all declared commands, not just those the parser got to.
  for (const CLI::App* one : app.get_subcommands({})) {
    if (one->get_name() == name) {
      command = one;
    }
  }
  if (command == nullptr) {
    return error.what();
  }
  std::vector<std::string> seen;
  for (int i = 2; i < argc; ++i) {
    const std::string word = OptionWord(argv[i]);
    if (word.rfind("--", 0) != 0 || word == "--") {
      continue;
    }
    const CLI::Option* option = OptionNamed(*command, word);
    if (option == nullptr) {
      for (const CLI::App* other : app.get_subcommands({})) {
        if (other != command && OptionNamed(*other, word) != nullptr) {
          return "'" + Echoed(word) + "' is an option of '" +
                 other->get_name() + "', not of '" + name + "'";
        }
      }
      return "'" + Echoed(word) + "' is not an option of '" + name + "'" +
             Suggestion(word, LongNames(*command)) + "; see '" + name +
             " --help'";
    }
    // `seen` holds words without their values, so "--seed=1 --seed 2" counts as a repeat.
    const bool once = option->get_items_expected_max() == 1;
    if (once && std::find(seen.begin(), seen.end(), word) != seen.end()) {
      return word + " is given twice; give it once";
    }
    seen.push_back(word);
  }
  return error.what();
}

std::string UnknownFirstOption(const std::string& word) {
  // -V and -v are how many tools ask for their version.
  if (word == "-V" || word == "-v") {
    return "unknown option '" + word + "' (did you mean '--version'?)";
  }
  return "unknown option '" + Echoed(word) + "'" +
         Suggestion(OptionWord(word), {"--help", "--version"}) +
         "; name a command first, see --help";
}
