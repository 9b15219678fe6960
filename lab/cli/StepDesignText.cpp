/*
 * Reads the text of --every, --at and --mix into a SweepSpec, leaving the spec as it was where an
 * option's text is empty.
 */
#include "StepDesignText.h"

#include "InputError.h"
#include "Numbers.h"
#include "OptionText.h"
#include "RunBounds.h"

namespace {

constexpr std::string_view LogPrefix = "log:";

}  // namespace

void ReadEvery(const std::string& text, SweepSpec& wanted) {
  if (text.empty()) {
    return;
  }
  // "log:10" loses its four-character prefix and sets PerDecade to 10; the return keeps it from
  // being read as a plain N too.
  if (text.starts_with(LogPrefix)) {
    wanted.PerDecade =
        ParseWhole(text.substr(LogPrefix.size()), "--every log:K",
                   LeastPerDecade, MostPerDecade);
    return;
  }
  wanted.Every = ParseEvery(text);
}

void ReadAt(const std::string& text, SweepSpec& wanted) {
  if (!text.empty()) {
    wanted.At = ParseList(text, "--at", 0, MostGenerations);
  }
}

// Cuts the text at commas and each piece at its first slash: "30/20,50/0" gives (30, 20) and (50,
// 0). A comma at the end leaves an empty piece, refused for want of a slash. `wanted` is set only
// once every pair has been read.
void ReadMix(const std::string& text, SweepSpec& wanted) {
  if (text.empty()) {
    return;
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string pair = text.substr(
        start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::size_t slash = pair.find('/');
    if (slash == std::string::npos) {
      throw InputError("--mix: '" + Echoed(pair) +
                       "' is not a pair A/B of percentages");
    }
    pairs.emplace_back(
        ParseWhole(pair.substr(0, slash), "--mix", 0, MostPercent),
        ParseWhole(pair.substr(slash + 1), "--mix", 0, MostPercent));
    if (comma == std::string::npos) {
      break;
    }
    start = comma + 1;
  }
  wanted.Mixes = std::move(pairs);
}
