#pragma once

#include <CLI/CLI.hpp>
#include <string>

// The lab's manual page, tolvane-lab(1), in roff (the man macros), written
// from the app DeclareLab declared: a section for each command with each
// of its options as --help lists them, its footer (the CSV columns of each
// output it writes), the exit statuses and the files. `version` goes in the
// page's header.
std::string LabManPage(const CLI::App& app, const std::string& version);

// `text` as roff text: backslashes escaped, and a line that would start
// with a control character ('.' or ') made plain text.
std::string RoffText(const std::string& text);
