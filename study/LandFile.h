#pragma once

#include <span>
#include <string>

#include "InputError.h"
#include "RunPlan.h"

// A land as a file, of any size from LeastLandSide to MostLandSide cells a
// side, with the facts that resume a run from it exactly: the generation,
// the populations, the random source's state, the birth threshold and the
// rule's thresholds. The formats, by the file's ending:
//
//   .rle  Extended RLE as cellular-automaton tools write it: "#C" comment
//         lines, a header "x = W, y = H, rule = /2/3:TW,H" (W columns, H
//         rows), then the rows top to bottom, "." empty, "A" group A, "B"
//         group B, "$" ends a row and "!" the pattern. The rule named is a
//         three-state rule such tools know, on a W x H torus, so that they
//         open the land as a pattern; Tolvane's own rule is not among
//         theirs. "b" and "o" are read as empty and group A. The land read
//         is the torus the rule names ("...:TW,H"), else x by y.
//   .txt  A plain grid for people and diffs: "#" lines, then H lines of W
//         cells each, line y holding cells x = 0..W-1, "." empty, "A" group
//         A, "B" group B. Empty lines after the last row are passed over.
//
// Tolvane's facts are comment lines "#C tolvane KEY VALUE" (RLE) or
// "# tolvane KEY VALUE" (text), with the keys generation, group-a, group-b,
// random-state, birth-threshold, a-survives-with and b-dies-with. A file
// without the first five (a pattern from another tool) gives generation 0,
// the random source as the program starts (seeded with 1) and birth
// threshold 10. The rule's two thresholds are written only where they
// differ from the window's rule (3), so that a land of that rule is written
// as before they existed, and read as 3 where a file does not give them.

class LandReader;
class LandFacts;

// One format: the ending that picks it, its name in messages and help, and
// its two directions. Read fills in the cells and hands the comment lines
// to the facts; the caller checks and applies them.
struct LandFormat {
  const char* Ending;  // ".rle"
  const char* Name;    // "RLE"
  std::string (*Write)(const RunState& run);
  void (*Read)(LandReader& reader, RunState& run, LandFacts& facts);
};

// Every format, in the order help names them.
std::span<const LandFormat> LandFormats();

// The format the ending of `path` names. Throws InputError naming `option`
// and the endings there are.
const LandFormat& LandFormatOf(const std::string& path,
                               const std::string& option);

// Reads a file's text. A malformed one throws InputError
// "NAME:LINE:COLUMN: what is wrong", counting from 1.
RunState ParseLandFile(const std::string& text, const LandFormat& format,
                       const std::string& name);

// A land file that cannot be read at all: its path and the errno.
struct LandUnreadable : InputError {
  LandUnreadable(const std::string& message, std::string path, int error)
      : InputError(message), Path(std::move(path)), Error(error) {}
  std::string Path;
  int Error;
};

// Reads and parses the file at `path`, for `option`: LandUnreadable for a
// file that cannot be opened or read, InputError for the rest. The file is
// read once (it may be a FIFO); where `text` is given, it receives the
// bytes read, for records of the file as it was.
RunState LoadLandFile(const std::string& path, const std::string& option,
                      std::string* text = nullptr);
