#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Output.h"

// What the commands do with their outputs.

// Charts need an application object; none is shown, and no display is
// needed, whatever the environment asks for. Qt's own messages are not
// printed: a command-line tool says what went wrong in its own one line.
std::unique_ptr<QApplication> ChartApplication();

// Refuses two outputs, given as (option, path), that name one file, before
// anything is written; a file's sidecar, PATH.json, counts as an output of
// its own. A device named as such (/dev/null) may take several.
void RequireDistinct(
    const std::vector<std::pair<std::string, std::string>>& outputs);

// The chart that --plot may ask for: its format comes from the path's
// ending. Declaring it adds it to the outputs checked by RequireDistinct;
// Open() then opens it and makes the application object charts need.
// Without a path it is absent and Open() does nothing.
class ChartOutput {
 public:
  ChartOutput(const std::string& path,
              std::vector<std::pair<std::string, std::string>>& outputs);
  void Open();
  explicit operator bool() const { return !path_.empty(); }

  const std::string& Format() const { return format_; }
  Output& File() { return *file_; }

 private:
  std::string path_;
  std::string format_;
  std::unique_ptr<Output> file_;
  std::unique_ptr<QApplication> application_;
};

// One line of text, ended.
void WriteLine(Output& output, const std::string& line);
