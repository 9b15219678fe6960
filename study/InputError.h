#pragma once

#include <stdexcept>
#include <string>

// Bad input, said in one line: an option out of its range, a malformed land
// file, a plan that cannot be run. Its message may echo the input, through
// Echoed.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Text on one line: control bytes shown as '?'.
std::string OneLine(std::string text);

// Input as a message may echo it: on one line and cut to a length that fits
// one.
std::string Echoed(const std::string& text);
