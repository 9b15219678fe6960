#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Output.h"

// What both commands do with their outputs.

// Charts need an application object; none is shown, and no display is
// needed, whatever the environment asks for. Qt's own messages are not
// printed: a command-line tool says what went wrong in its own one line.
std::unique_ptr<QApplication> ChartApplication();

// Refuses two outputs, given as (option, path), that name one file, before
// anything is written.
void RequireDistinct(
    const std::vector<std::pair<std::string, std::string>>& outputs);

// One line of text, ended.
void WriteLine(Output& output, const std::string& line);
