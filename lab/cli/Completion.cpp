/*
 * Writes a bash script by walking the declared subcommands and their options. ValueOf works out
 * from an option's name and type text what its value can be, Action turns that into a shell
 * command, and Cases groups the patterns that share one. LabCompletion then sets three groups of
 * branches among fixed shell text: values after an option, option names after a dash, and
 * positionals. The script tries them in that order.
 */
#include "Completion.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>
#include <vector>

#include "Endings.h"
#include "LandFile.h"
#include "Measures.h"

namespace {

// An option's value as completion offers it: Words, or (Files) the files
// of these Endings and the directories, or none where both are empty.
struct ValueCompletion {
  bool Files = false;
  bool CommaList = false;  // Words, each after the last comma
  std::vector<std::string> Endings;
  std::vector<std::string> Words;
};

// Empty text gives no parts, and a separator at the very end adds no empty one: "a,b," gives "a"
// and "b".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) {
    parts.push_back(part);
  }
  return parts;
}

// Tells a literal choice such as "csv" from a placeholder in capitals such as FILE. The characters
// are taken as unsigned because std::islower is undefined for negative values.
bool LowerWord(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) {
           return std::islower(c) != 0 || std::isdigit(c) != 0 || c == '-';
         });
}

// The names --measures and --ending list, which their help names in prose.
ValueCompletion NamedLists(const std::string& name) {
  ValueCompletion value;
  if (name == "--measures") {
    value.Words = MeasureNameList();
  } else if (name == "--ending") {
    for (const EndingName& ending : EndingNames) {
      value.Words.emplace_back(ending.Name);
    }
  }
  // Words left empty tell ValueOf that the name is neither of these two, so that it goes on to the
  // option's type.
  value.CommaList = !value.Words.empty();
  return value;
}

// The first test that matches decides, so the order counts: the listed names, then a closed set in
// braces, then --land, and only then the general meaning of the type.
ValueCompletion ValueOf(const CLI::Option& option) {
  ValueCompletion value = NamedLists(option.get_name());
  if (!value.Words.empty()) {
    return value;
  }
  std::string type = option.get_type_name();
  // An IsMember check adds its members to the type: "TEXT:{a,b}".
  const std::size_t brace = type.find('{');
  if (brace != std::string::npos && type.back() == '}') {
    // For "TEXT:{a,b}", 10 characters long with the brace at 5, this takes 10 - 5 - 2 = 3
    // characters from 6 on: "a,b".
    value.Words = Split(type.substr(brace + 1, type.size() - brace - 2), ',');
    return value;
  }
  if (option.get_name() == "--land") {
    value.Files = true;
    for (const LandFormat& format : LandFormats()) {
      // Drops the ending's first character, since the script's file helper puts its own dot before
      // each ending.
      value.Endings.emplace_back(std::string(format.Ending).substr(1));
    }
    return value;
  }
  if (type == "DIR") {
    // Endings stays empty, which makes the script's helper offer directories alone.
    value.Files = true;
    return value;
  }
  // Every other file the lab reads or writes without an ending in its type
  // is a CSV file.
  if (type == "FILE" || type == "PART") {
    value.Files = true;
    value.Endings = {"csv"};
    return value;
  }
  // "FILE.png|FILE.svg" gives the endings "png" and "svg", cut after the five characters of
  // "FILE."; "a|b" gives two words.
  for (const std::string& choice : Split(type, '|')) {
    if (choice.rfind("FILE.", 0) == 0) {
      value.Files = true;
      value.Endings.push_back(choice.substr(5));
    } else if (LowerWord(choice)) {
      value.Words.push_back(choice);
    }
  }
  // One lower-case word alone is no choice between values, so it is not offered; and where the
  // type names files, they win over any words beside them.
  if (value.Files || value.Words.size() < 2) {
    value.Words.clear();
  }
  return value;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    joined += (joined.empty() ? "" : " ") + word;
  }
  return joined;
}

// The shell that completes a value so described, with "$cur" the word.
std::string Action(const ValueCompletion& value) {
  // The text returned becomes the body of a case branch in the script, so it must be a complete
  // shell command, even where there is nothing to offer.
  if (value.Files) {
    return "_tolvane_lab_files \"$cur\"" +
           (value.Endings.empty() ? "" : " " + Joined(value.Endings));
  }
  if (value.CommaList) {
    return "_tolvane_lab_list \"$cur\" " + Joined(value.Words);
  }
  if (!value.Words.empty()) {
    // The words stand between single quotes in the script, so none of them may contain one.
    return "COMPREPLY=($(compgen -W '" + Joined(value.Words) +
           "' -- \"$cur\"))";
  }
  // A number, a time, a title: nothing to offer.
  return ":";
}

// CLI11 keeps the names without their dashes, which are put back here as the user types them.
std::vector<std::string> Names(const CLI::Option& option) {
  std::vector<std::string> names;
  for (const std::string& name : option.get_snames()) {
    names.push_back("-" + name);
  }
  for (const std::string& name : option.get_lnames()) {
    names.push_back("--" + name);
  }
  return names;
}

// Case patterns grouped by their action, in the order first met.
class Cases {
 public:
  void Add(const std::string& pattern, const std::string& action) {
    // Two options with the same action share one branch: "'run --a'" and then "'run --b'" become
    // "'run --a'|'run --b'".
    for (auto& [patterns, known] : cases_) {
      if (known == action) {
        patterns += "|" + pattern;
        return;
      }
    }
    cases_.emplace_back(pattern, action);
  }

  void Write(std::ostringstream& script, const std::string& indent) const {
    for (const auto& [patterns, action] : cases_) {
      // Each branch returns from the shell function, so a match in one group keeps the later
      // groups from being tried, even when its action offers nothing.
      script << indent << patterns << ")\n"
             << indent << "  " << action << "\n"
             << indent << "  return ;;\n";
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> cases_;
};

}  // namespace

std::string LabCompletion(const CLI::App& app) {
  std::vector<std::string> commands;
  Cases values;
  Cases options;
  Cases positionals;
  // The empty filter selects every declared subcommand; called without an argument,
  // get_subcommands would give only those already parsed, and nothing has been parsed for this.
  for (const CLI::App* command : app.get_subcommands({})) {
    const std::string name = command->get_name();
    commands.push_back(name);
    std::vector<std::string> names;
    for (const CLI::Option* option : command->get_options()) {
      // An option without a dashed name is a positional: no word before it announces it, so its
      // pattern is the command's name alone.
      if (!option->nonpositional()) {
        positionals.Add("'" + name + "'", Action(ValueOf(*option)));
        continue;
      }
      for (const std::string& optionName : Names(*option)) {
        names.push_back(optionName);
        // A flag takes no value. Its name is still offered, but it gets no value branch, so the
        // word after it is completed as an option or a positional.
        if (option->get_expected_max() > 0) {
          // The pattern is quoted because it holds a space: it must match "$command $prev" in the
          // script as one word.
          values.Add("'" + name + " " + optionName + "'",
                     Action(ValueOf(*option)));
        }
      }
    }
    options.Add("'" + name + "'", "COMPREPLY=($(compgen -W '" + Joined(names) +
                                      "' -- \"$cur\"))");
  }

  std::ostringstream script;
  script << "# bash completion for tolvane-lab, written at its build from "
            "the lab's own\n# declaration of its commands and options.\n\n"
         << R"(# The directories and the files of these endings (none: the
# directories alone) that start with $1.
_tolvane_lab_files() {
  local cur=$1 ending
  shift
  compopt -o filenames 2>/dev/null
  COMPREPLY=($(compgen -d -- "$cur"))
  for ending in "$@"; do
    COMPREPLY+=($(compgen -f -X "!*.$ending" -- "$cur"))
  done
}

# A comma-separated list: the words that complete its last item.
_tolvane_lab_list() {
  local cur=$1 prefix=
  shift
  [[ $cur == *,* ]] && prefix=${cur%,*},
  COMPREPLY=($(compgen -P "$prefix" -W "$*" -- "${cur##*,}"))
}

_tolvane_lab() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local command=${COMP_WORDS[1]}
  COMPREPLY=()
  # bash splits --option=value at the '=': the value is completed as if
  # given after a space.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi
  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W ')"
         << Joined(commands) << R"( --help --version' -- "$cur"))
    return
  fi
  case "$command $prev" in
)";
  // Values come first: after an option that takes one, the word is its value, even if it starts
  // with a dash or the command also has a positional.
  values.Write(script, "    ");
  script << "  esac\n"
         << "  if [[ $cur == -* ]]; then\n"
         << "    case $command in\n";
  options.Write(script, "      ");
  script << "    esac\n"
         << "  fi\n"
         << "  case $command in\n";
  positionals.Write(script, "    ");
  script << "  esac\n"
         << "}\n"
         << "complete -F _tolvane_lab tolvane-lab\n";
  return script.str();
}
