#pragma once

#include <cstdint>
#include <string>

#include "Land.h"
#include "RandomSource.h"

// A land as a file, with the facts that resume a run from it exactly: the
// generation, the populations, the random source's state and the birth
// threshold. Two formats, by the file's ending:
//
//   .rle  Extended RLE as cellular-automaton tools write it: "#C" comment
//         lines, a header "x = 100, y = 100, rule = /2/3:T100,100", then the
//         rows top to bottom, "." empty, "A" group A, "B" group B, "$" ends a
//         row and "!" the pattern. The rule named is a three-state rule such
//         tools know, on a 100 x 100 torus, so that they open the land as a
//         pattern; Tolvane's own rule is not among theirs. "b" and "o" are
//         read as empty and group A.
//   .txt  A plain grid for people and diffs: "#" lines, then 100 lines of
//         100 cells each, "." empty, "A" group A, "B" group B.
//
// Tolvane's facts are comment lines "#C tolvane KEY VALUE" (RLE) or
// "# tolvane KEY VALUE" (text), with the keys generation, group-a, group-b,
// random-state and birth-threshold. A file without them (a pattern from
// another tool) gives generation 0, the random source as the program starts
// (seeded with 1) and birth threshold 10.

struct SavedLand {
  Land TheLand;  // the current layer, populations, threshold and count
  RandomSource Random;
  std::int64_t Generation = 0;
  bool HasFacts = false;  // the file held Tolvane's facts
};

enum class LandFormat { Rle, Text };

// The format the ending of `path` names. Throws LabError naming `option`.
LandFormat LandFormatOf(const std::string& path, const std::string& option);

// The file's whole text.
std::string LandFileText(const Land& land, const RandomSource& random,
                         std::int64_t generation, LandFormat format);

// Reads a file's text. A malformed one throws LabError
// "NAME:LINE:COLUMN: what is wrong", counting from 1.
SavedLand ParseLandFile(const std::string& text, LandFormat format,
                        const std::string& name);

// Reads and parses the file at `path`, for `option`.
SavedLand LoadLandFile(const std::string& path, const std::string& option);
