// Lands saved and loaded: RLE and the text grid, read back whole and
// refused with the place of the fault.
#include "LandFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "GenerationRule.h"
#include "InputError.h"
#include "Setups.h"

namespace {

// Make fills the land and may draw from the generator. Generation is only stored in the run, so
// the test does not need it to match what Make did. An empty Shape is the window's 100 x 100, and
// a case without a Rule gets the default one.
struct SavedCase {
  const char* Name;
  std::function<void(Land&, RandomSource&)> Make;
  std::int64_t Generation;
  LandShape Shape;
  RuleFamily Rule;
};

void PrintTo(const SavedCase& c, std::ostream* out) { *out << c.Name; }

const LandFormat& FormatOf(const char* ending) {
  return LandFormatOf(std::string("land") + ending, "the test");
}

class LandRoundTrip
    : public testing::TestWithParam<std::tuple<SavedCase, const char*>> {};

TEST_P(LandRoundTrip, ReadsBackEveryCellAndFact) {
  const auto& [c, ending] = GetParam();
  const LandFormat& format = FormatOf(ending);
  RunState run;
  run.TheLand = Land(c.Shape);
  Land& land = run.TheLand;
  // Set before Make, because MidRun computes generations on this land, which are to run under the
  // case's rule.
  land.Rule = c.Rule;
  RandomSource& random = run.Random;
  // A case that draws nothing still needs a known state to compare. RandomPeople seeds again with
  // its own number, which replaces this one.
  SeedRandom(random, 1);
  c.Make(land, random);
  run.Generation = c.Generation;
  const std::string text = format.Write(run);
  const RunState saved = ParseLandFile(text, format, "land");
  EXPECT_EQ(saved.TheLand.Shape(), c.Shape);
  EXPECT_EQ(saved.TheLand.Rule, c.Rule);
  EXPECT_EQ(CurrentCells(saved.TheLand), CurrentCells(land));
  EXPECT_EQ(saved.TheLand.PopulationA, land.PopulationA);
  EXPECT_EQ(saved.TheLand.PopulationB, land.PopulationB);
  EXPECT_EQ(saved.TheLand.BirthThreshold, land.BirthThreshold);
  EXPECT_EQ(saved.Random.State, random.State);
  EXPECT_EQ(saved.Generation, c.Generation);
  // Catches what the comparisons above do not name: a written fact that was lost or changed on
  // loading would alter the second text. It also holds the writer to one spelling for one run.
  EXPECT_EQ(format.Write(saved), text) << "written again, the same bytes";
}

// Leaves a land that no set-up gives by itself: the cells, the counters and the generator are
// those after 37 generations, and the threshold is 4, so the file has to carry them all.
void MidRun(Land& land, RandomSource& random) {
  NullView view;
  RandomPeople(land, random, view, 20261216);
  SetBirthThreshold(land, 4);
  for (int generation = 0; generation < 37; ++generation) {
    ComputeNextGeneration(land, random);
    CommitGeneration(land, view);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lands, LandRoundTrip,
    testing::Combine(
        testing::Values(SavedCase{"EmptyLand",
                                  [](Land& land, RandomSource&) {
                                    NullView view;
                                    EmptyLand(land, view);
                                  },
                                  0,
                                  {}},
                        SavedCase{"AllGroupA",
                                  [](Land& land, RandomSource&) {
                                    NullView view;
                                    AllGroupA(land, view);
                                  },
                                  3,
                                  {}},
                        SavedCase{"AllGroupB",
                                  [](Land& land, RandomSource&) {
                                    NullView view;
                                    AllGroupB(land, view);
                                  },
                                  0,
                                  {}},
                        SavedCase{"RandomPeople",
                                  [](Land& land, RandomSource& random) {
                                    NullView view;
                                    RandomPeople(land, random, view,
                                                 1765843200U);
                                  },
                                  0,
                                  {}},
                        SavedCase{"HandEditedCornersAndEdges",
                                  [](Land& land, RandomSource&) {
                                    NullView view;
                                    EmptyLand(land, view);
                                    // On the empty land these clicks turn seven cells to A, each
                                    // pair being x, y. The further click below turns (99, 99) to
                                    // B, which leaves 6 A and 1 B. The bottom row then reads A, 97
                                    // empty cells, A, B, so it has no empty end that a writer
                                    // could drop.
                                    for (const auto& [x, y] : {std::pair{0, 0},
                                                               {99, 0},
                                                               {0, 99},
                                                               {99, 99},
                                                               {50, 0},
                                                               {99, 50},
                                                               {98, 99}}) {
                                      CycleCell(land, x, y);
                                    }
                                    CycleCell(land, 99,
                                              99);  // a B at the very end
                                  },
                                  12,
                                  {}},
                        SavedCase{"MidRun", MidRun, 37, {}},
                        // Lands of other sizes, rows longer than a line
                        // of RLE among them, and other rules.
                        SavedCase{"AllGroupAOf3x3",
                                  [](Land& land, RandomSource&) {
                                    NullView view;
                                    // The smallest land, with the two thresholds at the ends of
                                    // their range, 0 and 9.
                                    AllGroupA(land, view);
                                  },
                                  0,
                                  {3, 3},
                                  {.ASurvivesWith = 0, .BDiesWith = 9}},
                        SavedCase{"MidRunOf7x5", MidRun, 37, {7, 5}},
                        SavedCase{"MidRunOf129x7",
                                  MidRun,
                                  37,
                                  {129, 7},
                                  {.ASurvivesWith = 2, .BDiesWith = 5}},
                        SavedCase{"MidRunOf4x300",
                                  MidRun,
                                  37,
                                  {4, 300},
                                  {.ASurvivesWith = 3, .BDiesWith = 0}}),
        testing::Values(".rle", ".txt")),
    [](const auto& info) {
      // Test names cannot hold the ending's dot, so its second character tells ".rle" from ".txt",
      // as in EmptyLandRle and EmptyLandText. A third format needs a branch of its own here, or it
      // would share a name with one of these.
      return std::string(std::get<0>(info.param).Name) +
             (std::get<1>(info.param)[1] == 'r' ? "Rle" : "Text");
    });

// The pointers own nothing, so a text built at run time must live in a variable that outlasts the
// tests, as the strings further down do; the c_str() of a temporary would dangle.
struct BadFile {
  const char* Name;
  const char* Ending;
  const char* Text;
  const char* Message;
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.Name; }

class BadLandFiles : public testing::TestWithParam<BadFile> {};

TEST_P(BadLandFiles, AreRefusedWithLineAndColumn) {
  const BadFile& c = GetParam();
  try {
    ParseLandFile(c.Text, FormatOf(c.Ending), "land");
    // FAIL records the failure and returns, so the catch below does not swallow it. An exception
    // of an unrelated type passes the catch and fails the test too.
    FAIL() << "accepted";
  } catch (const InputError& error) {
    // The whole message is compared, so a new wording or a position moved by one column needs the
    // same change in the table. The leading "land" is the name given to the parser.
    EXPECT_EQ(std::string(error.what()), c.Message);
  }
}

// A file of a size the header or the grid says loads as that size, line y
// of a grid holding cells x = 0..W-1.
TEST(LandFiles, LoadAsTheSizeTheySay) {
  const RunState grid =
      ParseLandFile("A..\n.B.\n...\n..A\n\n", FormatOf(".txt"), "land");
  EXPECT_EQ(grid.TheLand.Shape(), (LandShape{3, 4}));
  EXPECT_EQ(CurrentCell(grid.TheLand, 0, 0), CellState::GroupA);
  EXPECT_EQ(CurrentCell(grid.TheLand, 1, 1), CellState::GroupB);
  EXPECT_EQ(CurrentCell(grid.TheLand, 2, 3), CellState::GroupA);
  EXPECT_EQ(grid.TheLand.PopulationA, 2);
  EXPECT_EQ(grid.TheLand.Rule, RuleFamily{}) << "the default rule";

  // Another tool's pattern, x and y its extent, on the torus its rule names.
  const RunState glider = ParseLandFile(
      "#C a glider\nx = 3, y = 3, rule = B3/S23:T7,5\nbo$2bo$3o!\n",
      FormatOf(".rle"), "land");
  // The torus wins over the extent of 3 x 3. "bo" is an empty cell and an A at (1, 0), "2bo" puts
  // an A at (2, 1), and "3o" fills three cells of row 2: 1 + 1 + 3 = 5 people.
  EXPECT_EQ(glider.TheLand.Shape(), (LandShape{7, 5}));
  EXPECT_EQ(CurrentCell(glider.TheLand, 1, 0), CellState::GroupA);
  EXPECT_EQ(CurrentCell(glider.TheLand, 2, 1), CellState::GroupA);
  EXPECT_EQ(glider.TheLand.PopulationA, 5);
  const RunState plain =
      ParseLandFile("x = 4, y = 3\n$3.B!\n", FormatOf(".rle"), "land");
  // With no rule in the header the extent is the size. The leading "$" ends row 0 with nothing in
  // it, and "3.B" passes three empty cells to x = 3 in row 1.
  EXPECT_EQ(plain.TheLand.Shape(), (LandShape{4, 3}));
  EXPECT_EQ(CurrentCell(plain.TheLand, 3, 1), CellState::GroupB);

  // The rule's thresholds alone, as facts.
  const RunState rule = ParseLandFile(
      "# tolvane b-dies-with 0\n...\n...\n...\n", FormatOf(".txt"), "land");
  // A rule fact may stand alone, and the threshold not given stays at 3. A generation fact may
  // not: the case AFactMissing below is refused for want of group-a.
  EXPECT_EQ(rule.TheLand.Rule,
            (RuleFamily{.ASurvivesWith = 3, .BDiesWith = 0}));
}

std::string TextGridWithRow(int row, const std::string& line) {
  std::string text;
  for (int y = 0; y < LandSize; ++y) {
    text += (y == row ? line : std::string(LandSize, '.')) + "\n";
  }
  return text;
}

const std::string ShortRow = TextGridWithRow(4, std::string(37, 'A'));
const std::string StrangeCell =
    TextGridWithRow(2, std::string(10, '.') + "C" + std::string(89, '.'));
const std::string LongRow = TextGridWithRow(7, std::string(101, 'B'));
const std::string TooWide = std::string(4097, '.') + "\n";
const std::string TooManyRows = [] {
  std::string text;
  for (int y = 0; y < 4097; ++y) {
    text += "...\n";
  }
  return text;
}();

// Lines and columns count from 1. In "3A2C!" the C is column 4. In RowTooLong the line break does
// not end the row, so 1 + 7 = 8 cells overflow 7, and the place is the start of the run, 3:1. In
// "4$A$A!" the first A is in the last of five rows, and the second, at column 5, would open a
// sixth. "3A$2B" has five characters, so its missing '!' is at column 6. Facts that disagree with
// the cells and a grid of a refused size are put at 1:1.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadLandFiles,
    testing::Values(
        BadFile{"NoHeader", ".rle", "#C only a comment\n",
                "land:2:1: no header: expected the header 'x = W, y = H, "
                "rule = ...'"},
        BadFile{"MalformedHeader", ".rle", "width = 100\n!\n",
                "land:1:1: expected the header 'x = W, y = H, rule = ...', "
                "got 'width = 100'"},
        BadFile{"SizeNotANumber", ".rle", "x = 100, y = ten\n!\n",
                "land:1:1: the header says y = ten: expected a number of "
                "cells"},
        BadFile{"TooNarrow", ".rle", "x = 2, y = 64\n!\n",
                "land:1:1: the header says 2 x 64: a land is 3 to 4096 "
                "cells a side"},
        BadFile{"TooTall", ".rle", "x = 7, y = 99999999999\n!\n",
                "land:1:1: the header says 7 x more than 4096: a land is 3 "
                "to 4096 cells a side"},
        BadFile{"TorusTooWide", ".rle",
                "x = 3, y = 3, rule = B3/S23:T5000,3\n!\n",
                "land:1:1: the rule's torus says more than 4096 x 3: a land "
                "is 3 to 4096 cells a side"},
        BadFile{"UnknownState", ".rle", "x = 100, y = 100\n3A2C!\n",
                "land:2:4: unknown state 'C': expected ., A or B"},
        BadFile{"RowTooLong", ".rle", "x = 7, y = 5\nA\n7B!\n",
                "land:3:1: a row of more than 7 cells"},
        BadFile{"TooManyRows", ".rle", "x = 7, y = 5\n4$A$A!\n",
                "land:2:5: more than 5 rows"},
        BadFile{"Truncated", ".rle", "x = 100, y = 100\n3A$2B",
                "land:2:6: the pattern ends without its '!'"},
        BadFile{"FactsDisagreeWithTheCells", ".rle",
                "#C tolvane generation 5\n#C tolvane group-a 3\n"
                "#C tolvane group-b 0\n#C tolvane random-state 1\n"
                "#C tolvane birth-threshold 10\nx = 100, y = 100\n2A!\n",
                "land:1:1: the facts say 3 and 0 people, the cells hold 2 and "
                "0"},
        BadFile{"AFactMissing", ".rle",
                "#C tolvane generation 5\n#C tolvane b-dies-with 4\n"
                "x = 100, y = 100\n!\n",
                "land:1:1: the facts lack group-a"},
        BadFile{"AFactOutOfRange", ".rle",
                "#C tolvane birth-threshold 11\nx = 100, y = 100\n!\n",
                "land:1:1: birth-threshold must be a whole number in 0..10, "
                "got '11'"},
        BadFile{"ARuleFactOutOfRange", ".txt", "# tolvane a-survives-with 10\n",
                "land:1:1: a-survives-with must be a whole number in 0..9, "
                "got '10'"},
        BadFile{"AFactGivenTwice", ".rle",
                "#C tolvane generation 5\n#C tolvane generation 7\n"
                "x = 100, y = 100\n!\n",
                "land:2:1: generation is given twice"},
        BadFile{"AHeaderOnTheLastLineWithoutItsEnd", ".rle",
                "#C a pattern\nx = 100, y = 2",
                "land:2:1: the header says 100 x 2: a land is 3 to 4096 "
                "cells a side"},
        BadFile{"ShortTextRow", ".txt", ShortRow.c_str(),
                "land:5:38: a row of 37 cells, not 100 as the first"},
        BadFile{"LongTextRow", ".txt", LongRow.c_str(),
                "land:8:101: a row of 101 cells, not 100 as the first"},
        BadFile{"AnEmptyRowAmidTheGrid", ".txt", "# x\n...\n\n...\n",
                "land:3:1: a row of 0 cells, not 3 as the first"},
        BadFile{"UnknownTextState", ".txt", StrangeCell.c_str(),
                "land:3:11: unknown state 'C': expected ., A or B"},
        BadFile{"NoRows", ".txt", "# tolvane generation 0\n\n\n",
                "land:4:1: no rows"},
        BadFile{"TwoRows", ".txt", "A..\n...\n",
                "land:1:1: the grid says 3 x 2: a land is 3 to 4096 cells a "
                "side"},
        BadFile{"TooWideAGrid", ".txt", TooWide.c_str(),
                "land:1:1: the grid says more than 4096 x 1: a land is 3 to "
                "4096 cells a side"},
        BadFile{"TooManyTextRows", ".txt", TooManyRows.c_str(),
                "land:4097:1: more than 4096 rows"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
