#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <utility>
#include <vector>

#include "Command.h"

// The exit code of a command that fails: bad input, or an output that
// could not be written, said in one line on standard error.
inline constexpr int FailureExit = 2;

// Every way the lab ends, for its manual: the code and when.
struct ExitStatus {
  const char* Code;
  const char* When;
};
inline constexpr std::array<ExitStatus, 3> ExitStatuses = {{
    {"0",
     "The command did what it was asked, or --help or --version was "
     "given."},
    {"2",
     "Bad input (an unknown command or option, a value that is none of "
     "its option's, a file that cannot be read) or an output that "
     "could not be written, said in one line on standard error."},
    {"141",
     "Standard output's reader went away (as with | head): the lab "
     "ends as SIGPIPE ends a command-line tool."},
}};

// Each command's subcommand and what runs it once parsed.
using DeclaredCommands = std::vector<std::pair<CLI::App*, CommandAction>>;

// The lab's whole command line declared on `app`: its name, description,
// footer, --version and every command with its options. The one
// declaration that --help, the man page and the shell completion are all
// written from.
DeclaredCommands DeclareLab(CLI::App& app);
