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

struct SavedCase {
  const char* Name;
  std::function<void(Land&, RandomSource&)> Make;
  std::int64_t Generation;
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
  Land& land = run.TheLand;
  RandomSource& random = run.Random;
  SeedRandom(random, 1);
  c.Make(land, random);
  run.Generation = c.Generation;
  const std::string text = format.Write(run);
  const RunState saved = ParseLandFile(text, format, "land");
  EXPECT_EQ(saved.TheLand.Current, land.Current);
  EXPECT_EQ(saved.TheLand.PopulationA, land.PopulationA);
  EXPECT_EQ(saved.TheLand.PopulationB, land.PopulationB);
  EXPECT_EQ(saved.TheLand.BirthThreshold, land.BirthThreshold);
  EXPECT_EQ(saved.Random.State, random.State);
  EXPECT_EQ(saved.Generation, c.Generation);
  EXPECT_EQ(format.Write(saved), text) << "written again, the same bytes";
}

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
                                  0},
                        SavedCase{"AllGroupA",
                                  [](Land& land, RandomSource&) {
                                    NullView view;
                                    AllGroupA(land, view);
                                  },
                                  3},
                        SavedCase{"AllGroupB",
                                  [](Land& land, RandomSource&) {
                                    NullView view;
                                    AllGroupB(land, view);
                                  },
                                  0},
                        SavedCase{"RandomPeople",
                                  [](Land& land, RandomSource& random) {
                                    NullView view;
                                    RandomPeople(land, random, view,
                                                 1765843200U);
                                  },
                                  0},
                        SavedCase{"HandEditedCornersAndEdges",
                                  [](Land& land, RandomSource&) {
                                    NullView view;
                                    EmptyLand(land, view);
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
                                  12},
                        SavedCase{"MidRun", MidRun, 37}),
        testing::Values(".rle", ".txt")),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).Name) +
             (std::get<1>(info.param)[1] == 'r' ? "Rle" : "Text");
    });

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
    FAIL() << "accepted";
  } catch (const InputError& error) {
    EXPECT_EQ(std::string(error.what()), c.Message);
  }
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
const std::string TruncatedGrid =
    TextGridWithRow(0, std::string(100, 'B')).substr(0, 101 * 57);

INSTANTIATE_TEST_SUITE_P(
    Faults, BadLandFiles,
    testing::Values(
        BadFile{"NoHeader", ".rle", "#C only a comment\n",
                "land:2:1: no header: expected 'x = 100, y = 100, rule = ...'"},
        BadFile{"MalformedHeader", ".rle", "width = 100\n!\n",
                "land:1:1: expected the header 'x = 100, y = 100, rule = ...', "
                "got 'width = 100'"},
        BadFile{"WrongSize", ".rle", "x = 100, y = 64\n!\n",
                "land:1:1: the land is 100 x 100, the header says y = 64"},
        BadFile{"UnknownState", ".rle", "x = 100, y = 100\n3A2C!\n",
                "land:2:4: unknown state 'C': expected ., A or B"},
        BadFile{"RowTooLong", ".rle", "x = 100, y = 100\nA\n100B!\n",
                "land:3:1: a row of more than 100 cells"},
        BadFile{"TooManyRows", ".rle", "x = 100, y = 100\n99$A$A!\n",
                "land:2:6: more than 100 rows"},
        BadFile{"Truncated", ".rle", "x = 100, y = 100\n3A$2B",
                "land:2:6: the pattern ends without its '!'"},
        BadFile{"FactsDisagreeWithTheCells", ".rle",
                "#C tolvane generation 5\n#C tolvane group-a 3\n"
                "#C tolvane group-b 0\n#C tolvane random-state 1\n"
                "#C tolvane birth-threshold 10\nx = 100, y = 100\n2A!\n",
                "land:1:1: the facts say 3 and 0 people, the cells hold 2 and "
                "0"},
        BadFile{"AFactMissing", ".rle",
                "#C tolvane generation 5\nx = 100, y = 100\n!\n",
                "land:1:1: the facts lack group-a"},
        BadFile{"AFactOutOfRange", ".rle",
                "#C tolvane birth-threshold 11\nx = 100, y = 100\n!\n",
                "land:1:1: birth-threshold must be a whole number in 0..10, "
                "got '11'"},
        BadFile{"AFactGivenTwice", ".rle",
                "#C tolvane generation 5\n#C tolvane generation 7\n"
                "x = 100, y = 100\n!\n",
                "land:2:1: generation is given twice"},
        BadFile{"AHeaderOnTheLastLineWithoutItsEnd", ".rle",
                "#C a pattern\nx = 100, y = 64",
                "land:2:1: the land is 100 x 100, the header says y = 64"},
        BadFile{"ShortTextRow", ".txt", ShortRow.c_str(),
                "land:5:38: a row of 37 cells, not 100"},
        BadFile{"UnknownTextState", ".txt", StrangeCell.c_str(),
                "land:3:11: unknown state 'C': expected ., A or B"},
        BadFile{"TruncatedGrid", ".txt", TruncatedGrid.c_str(),
                "land:58:1: the grid ends after 57 rows, not 100"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
