/*
 * Breaks text greedily in one pass: when a line outgrows the width, its last space becomes the
 * newline, so a word longer than the width stays whole.
 */
#include "HelpText.h"

std::string Wrapped(const std::string& text, std::size_t width) {
  std::string wrapped;
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wrapped += text[i];
    if (text[i] == ' ') {
      lastSpace = wrapped.size() - 1;
    }
    if (wrapped.size() - lineStart > width && lastSpace != std::string::npos &&
        lastSpace > lineStart) {
      wrapped[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      lastSpace = std::string::npos;
    }
  }
  return wrapped;
}
