/*
 * Keeps echoed input to one short line of a message.
 */
#include "InputError.h"

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      c = '?';
    }
  }
  return text;
}

std::string Echoed(const std::string& text) {
  constexpr std::size_t MostShown = 60;
  // 61 bytes become the first 57 and "...", 60 in all.
  return OneLine(text.size() > MostShown ? text.substr(0, MostShown - 3) + "..."
                                         : text);
}
