/*
 * Turns a land file into a RunState, with the path's ending choosing the functions that read and
 * write it. LoadLandFile settles the format, takes in the bytes and hands them to ParseLandFile,
 * which lets the format's Read fill the cells and collect the facts, then applies those facts to
 * the run.
 */
#include "LandFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "LandReading.h"
#include "PathEnding.h"

// Each format's two directions, in a file of its own.
std::string WriteRle(const RunState& run);
void ReadRle(LandReader& reader, RunState& run, LandFacts& facts);
std::string WriteTextGrid(const RunState& run);
void ReadTextGrid(LandReader& reader, RunState& run, LandFacts& facts);

namespace {

constexpr std::array<LandFormat, 2> Formats = {{
    {".rle", "RLE", WriteRle, ReadRle},
    {".txt", "a text grid", WriteTextGrid, ReadTextGrid},
}};

// Room for a text grid of the largest land, a byte a cell and a line's end.
constexpr std::size_t MostFileBytes = std::size_t{1} << 25;

}  // namespace

std::span<const LandFormat> LandFormats() { return Formats; }

const LandFormat& LandFormatOf(const std::string& path,
                               const std::string& option) {
  const std::string ending = path.substr(EndingAt(path));
  std::string endings;
  // The endings are gathered during the search, so that a failed one can list them: "must end in
  // .rle (RLE) or .txt (a text grid)". The match is exact, so ".RLE" is refused.
  for (const LandFormat& format : Formats) {
    if (ending == format.Ending) {
      return format;
    }
    endings += endings.empty() ? "" : " or ";
    endings += std::string(format.Ending) + " (" + format.Name + ")";
  }
  throw InputError(option + ": '" + Echoed(path) + "' must end in " + endings);
}

RunState ParseLandFile(const std::string& text, const LandFormat& format,
                       const std::string& name) {
  LandReader reader(text, name);
  RunState run;
  LandFacts facts;
  format.Read(reader, run, facts);
  // Must follow Read: the facts' populations are compared with those counted from the cells.
  facts.Apply(reader, run);
  return run;
}

RunState LoadLandFile(const std::string& path, const std::string& option,
                      std::string* text) {
  const LandFormat& format = LandFormatOf(path, option);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // Kept before the message is built, as the calls for that may change errno.
    const int error = errno;
    throw LandUnreadable(option + ": cannot read '" + Echoed(path) +
                             "': " + std::strerror(error),
                         path, error);
  }
  std::string bytes;
  std::array<char, 65536> chunk{};
  // A short last chunk fails the read but still has a count: 70000 bytes come as 65536, then 4464,
  // then none.
  while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > MostFileBytes) {
      throw InputError(option + ": '" + Echoed(path) +
                       "' is too large for a land file");
    }
  }
  if (file.bad()) {
    throw LandUnreadable(option + ": cannot read '" + Echoed(path) + "'", path,
                         errno);
  }
  RunState run = ParseLandFile(bytes, format, Echoed(path));
  // Filled only once parsing has succeeded; where it throws, the caller's text stays as it was.
  if (text != nullptr) {
    *text = std::move(bytes);
  }
  return run;
}
