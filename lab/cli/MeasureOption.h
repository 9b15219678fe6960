#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "Measures.h"

// --measures NAME[,NAME...], which run and sweep both take: what their rows
// measure besides the people.

// Declares it on `command`; `rows` says which rows carry the measures.
void AddMeasuresOption(CLI::App& command, std::string& text,
                       const std::string& rows);

// Every measure's columns, for --help.
std::string MeasureColumnsHelp();
