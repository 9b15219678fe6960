#pragma once

#include <string>
#include <vector>

// `items` as a sentence lists them: "a", "a and b", "a, b and c" (or
// "a, b or c", with `conjunction` "or"); for messages and help.
inline std::string SentenceList(const std::vector<std::string>& items,
                                const char* conjunction = "and") {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += i == 0                  ? ""
            : i + 1 == items.size() ? std::string(" ") + conjunction + " "
                                    : std::string(", ");
    text += items[i];
  }
  return text;
}
