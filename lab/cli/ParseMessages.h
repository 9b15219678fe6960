#pragma once

#include <CLI/CLI.hpp>
#include <string>

// What went wrong with a command line, in the lab's own words where the
// parser's would leave a user guessing: an unknown option named, with the
// nearest known one; an option of the other command named as such; an
// option given twice named so. `app` holds the commands as declared;
// `error` is what the parser threw.
std::string ParseMessage(const CLI::App& app, const CLI::ParseError& error,
                         int argc, char** argv);

// For a command line whose first word is an option other than the ones the
// program itself takes (--help, --version): what to say, naming the
// nearest.
std::string UnknownFirstOption(const std::string& word);
