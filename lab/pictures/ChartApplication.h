#pragma once

#include <QApplication>
#include <memory>

// Charts need an application object; none is shown, and no display is
// needed, whatever the environment asks for. Qt's own messages are not
// printed: a command-line tool says what went wrong in its own one line.
std::unique_ptr<QApplication> ChartApplication();
