/*
 * Wraps the descriptions of options and commands to the terminal's width before CLI11 lays them
 * out in columns.
 */
#include "HelpFormatter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "HelpText.h"

std::string HelpFormatter::Fitted(const std::string& text) const {
  // The description starts after the names' column; a narrow terminal still
  // gets a readable measure.
  const std::size_t column = get_column_width();
  // With a width of 80 and a names' column of 30, text wraps at 80 - 30 - 1 = 49.
  return Wrapped(text, std::max<std::size_t>(width_ - column - 1, 30));
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
  return Fitted(CLI::Formatter::make_option_desc(option));
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
  std::stringstream out;
  CLI::detail::format_help(out, command->get_display_name(true),
                           Fitted(command->get_description()),
                           get_column_width());
  return out.str();
}

std::size_t HelpWidth() {
  winsize size{};
  if (isatty(STDOUT_FILENO) != 0 &&
      ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    // A terminal narrower than 60 is treated as 60; output to a file or pipe gets the fixed 80
    // below.
    return std::max<std::size_t>(size.ws_col, 60);
  }
  return 80;
}
