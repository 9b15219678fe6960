#pragma once

#include <CLI/CLI.hpp>
#include <string>

// The bash completion of tolvane-lab, a script that bash-completion loads,
// written from the app DeclareLab declared: the commands; each command's
// options; the values of an option whose values are a closed list (its
// IsMember check, a type such as "a|b", or the set-up, measure and ending
// names, comma-separated where the option lists them); and for a file
// option the files of its endings (its type's FILE.png|FILE.svg..., a CSV
// for a FILE the lab writes or reads as CSV, a saved land's for --land),
// with the directories to reach them.
std::string LabCompletion(const CLI::App& app);
