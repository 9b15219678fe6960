#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <memory>

// Help whose descriptions are wrapped at spaces to fit `width` columns
// (each continued line indented under its description), so that no line
// of help is broken mid-word by a terminal.
class HelpFormatter : public CLI::Formatter {
 public:
  explicit HelpFormatter(std::size_t width) : width_(width) {}

  std::string make_option_desc(const CLI::Option* option) const override;
  std::string make_subcommand(const CLI::App* command) const override;

 private:
  std::string Fitted(const std::string& text) const;

  std::size_t width_;
};

// The width help is written for: the terminal's where standard output is
// one, else 80 columns.
std::size_t HelpWidth();
