/*
 * Renders the lab's CLI11 declaration as one roff string for the manual page. LabManPage walks the
 * declared commands twice, first for the synopsis lines and then for a section each, in which
 * WriteOptions lists the options under the headings OptionHead builds. Names and texts taken from
 * the declaration are escaped by RoffName or RoffText before they are joined to literal font
 * changes such as \fB. Escaping a finished piece a second time would print those font changes as
 * text.
 */
#include "ManPage.h"

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "LabApp.h"

namespace {

// An option's or command's name in roff: its hyphens minus signs, so that
// the name is copied from the page as typed.
std::string RoffName(const std::string& name) {
  std::string roff;
  for (const char c : name) {
    // Only hyphens are changed, so "--cluster-sizes" becomes "\-\-cluster\-sizes". Backslashes and
    // leading dots pass through as they are, which suits names but not free text: that needs
    // RoffText.
    roff += c == '-' ? std::string("\\-") : std::string(1, c);
  }
  return roff;
}

// How --help names an option: its names, then what its value is (none
// for a flag).
std::string OptionHead(const CLI::Option& option) {
  std::string names;
  // Short names come before long ones, each in bold, with a comma only once something stands
  // before it: "-h" and "--help" give "\fB\-h\fR, \fB\-\-help\fR".
  for (const std::string& name : option.get_snames()) {
    names +=
        (names.empty() ? "" : ", ") + ("\\fB" + RoffName("-" + name)) + "\\fR";
  }
  for (const std::string& name : option.get_lnames()) {
    names +=
        (names.empty() ? "" : ", ") + ("\\fB" + RoffName("--" + name)) + "\\fR";
  }
  // Such an option has neither a short nor a long name in CLI11, so `names` is still empty here
  // and the assignment drops nothing.
  if (!option.nonpositional()) {
    names = "\\fI" + RoffText(option.get_name()) + "\\fR";
  }
  // A flag expects no value, so its maximum is 0 and it gets no type name. A positional is left
  // out because its name already stands for its value.
  if (option.get_expected_max() > 0 && option.nonpositional()) {
    names += " \\fI" + RoffText(option.get_type_name()) + "\\fR";
  }
  return names;
}

// Each option becomes a .TP entry, in which roff takes the first line after the macro as the tag
// and what follows as the indented text. The heading must therefore stay on one line.
void WriteOptions(std::ostringstream& page, const CLI::App& command) {
  // Positionals first, as the synopsis and --help have them.
  std::vector<const CLI::Option*> options;
  // The first pass keeps the options for which nonpositional() is false and the second pass the
  // rest, each in declared order: merge's --out and parts come out as parts, then --out.
  for (const bool positional : {true, false}) {
    for (const CLI::Option* option : command.get_options()) {
      if (option->nonpositional() != positional) {
        options.push_back(option);
      }
    }
  }
  for (const CLI::Option* option : options) {
    page << ".TP\n" << OptionHead(*option) << "\n";
    std::string description = option->get_description();
    if (!option->get_default_str().empty()) {
      // The default is joined on before RoffText runs, so that a backslash in it is escaped along
      // with the description.
      description += " (default: " + option->get_default_str() + ")";
    }
    if (option->get_required()) {
      description += " (required)";
    }
    page << RoffText(description) << "\n";
  }
}

// For merge this gives, without the font changes, "tolvane-lab merge [options] parts...". The line
// has no newline at its end: the callers add their own, followed by .br or .PP.
std::string Synopsis(const CLI::App& command) {
  std::string synopsis = "\\fBtolvane\\-lab " + RoffName(command.get_name()) +
                         "\\fR [\\fIoptions\\fR]";
  for (const CLI::Option* option : command.get_options()) {
    if (!option->nonpositional()) {
      // The dots mark a positional that takes several values, as one bound to a vector does.
      synopsis += " \\fI" + RoffText(option->get_name()) + "\\fR" +
                  (option->get_expected_max() > 1 ? "..." : "");
    }
  }
  return synopsis;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the step through unsigned char.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

}  // namespace

std::string RoffText(const std::string& text) {
  std::string roff;
  // The text's own first character counts as the start of a line, since callers often put the text
  // right after a newline.
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) {
      // \& prints nothing but keeps the dot or quote from being the line's first character, so
      // ".5" becomes "\&.5" and is not taken for a macro.
      roff += "\\&";
    }
    // A lone backslash would start an escape; \e prints one, so "a\b" becomes "a\eb".
    roff += c == '\\' ? std::string("\\e") : std::string(1, c);
    lineStart = c == '\n';
  }
  return roff;
}

std::string LabManPage(const CLI::App& app, const std::string& version) {
  std::ostringstream page;
  // No date: the page is made at every build and stays the same bytes.
  page << ".TH TOLVANE\\-LAB 1 \"\" \"Tolvane " << RoffText(version)
       << "\" \"User Commands\"\n"
       // Option names are not to be hyphenated where a line breaks.
       << ".nh\n"
       << ".SH NAME\n"
       << "tolvane\\-lab \\- " << RoffText(app.get_description()) << "\n"
       << ".SH SYNOPSIS\n";
  // With an empty filter CLI11 returns every declared subcommand. Called without an argument it
  // would return only those met in parsing, and the page is written without parsing anything.
  for (const CLI::App* command : app.get_subcommands({})) {
    page << Synopsis(*command) << "\n.br\n";
  }
  page << "\\fBtolvane\\-lab\\fR \\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
       << ".SH DESCRIPTION\n"
       << RoffText(app.get_description()) << "\n.PP\n"
       << "Each command has a section of its own below, with every option "
          "\\fBtolvane\\-lab\\fR \\fIcommand\\fR \\fB\\-\\-help\\fR lists, "
          "and the columns of each CSV file it writes.\n.PP\n"
       << RoffText(app.get_footer()) << "\n";
  for (const CLI::App* command : app.get_subcommands({})) {
    // Upper-casing comes after escaping and is harmless here because "\-" holds no letter. An
    // escape such as \fB or \e would be changed into another one.
    page << ".SH \"" << Upper("tolvane\\-lab " + RoffName(command->get_name()))
         << "\"\n"
         << Synopsis(*command) << "\n.PP\n"
         << RoffText(command->get_description()) << "\n"
         << ".SS OPTIONS\n";
    WriteOptions(page, *command);
    page << ".SS \"COLUMNS AND NOTES\"\n"
         << RoffText(command->get_footer()) << "\n";
  }
  page << ".SH \"EXIT STATUS\"\n";
  for (const ExitStatus& status : ExitStatuses) {
    page << ".TP\n.B " << status.Code << "\n" << RoffText(status.When) << "\n";
  }
  page << ".SH FILES\n"
       << ".TP\n\\fIFILE\\fB.json\\fR\n"
          "Beside every file the lab writes, its sidecar: how it was made "
          "(the command line, the version, the runs), which plot, merge and "
          "\\fB\\-\\-resume\\fR read back.\n"
          ".TP\n\\fIFILE\\fB.partial\\fR\n"
          "A sweep's file while it grows; an interrupted sweep leaves it for "
          "\\fB\\-\\-resume\\fR.\n";
  // Shell lines continued with a backslash, to fit 80 columns.
  page << ".SH EXAMPLES\n"
       << "A run of 200 generations from the random set-up with seed 7, its "
          "populations charted:\n"
          ".PP\n.nf\n.RS\n"
          "tolvane\\-lab run \\-\\-setup random \\-\\-seed 7 "
          "\\-\\-generations 200 \\e\n"
          "    \\-\\-csv run.csv \\-\\-plot run.svg\n"
          ".RE\n.fi\n.PP\n"
          "A sweep of every slider position with 100 seeds, made as 8 "
          "shards and merged into the bytes one machine writes:\n"
          ".PP\n.nf\n.RS\n"
          "parallel tolvane\\-lab sweep \\-\\-seeds 1..100 \\-\\-jobs 1 \\e\n"
          "    \\-\\-shard {}/8 \\-\\-csv part\\-{}.csv ::: 0 1 2 3 4 5 6 7\n"
          "tolvane\\-lab merge \\-\\-out sweep.csv part\\-*.csv\n"
          ".RE\n.fi\n";
  page << ".SH \"SEE ALSO\"\n"
       << ".BR tolvane (1),\n"
       << ".BR parallel (1),\n"
       << ".BR sbatch (1)\n";
  return page.str();
}
