// Lands saved and loaded: RLE and the text grid, read back whole, resumed
// exactly, refused with the place of the fault, and opened by a CA tool.
#include "LandFile.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

#include "GenerationRule.h"
#include "LabShell.h"
#include "Numbers.h"
#include "Setups.h"

namespace {

// A land to save: Make fills it, drawing from the random source if it needs to. Generation is only
// a number to record in the file, and Make does not see it.
struct SavedCase {
  const char* Name;
  std::function<void(Land&, RandomSource&)> Make;
  std::int64_t Generation;
};

void PrintTo(const SavedCase& c, std::ostream* out) { *out << c.Name; }

// The ending of a test's name, which keeps the two formats of one case apart.
const char* FormatName(LandFormat format) {
  return format == LandFormat::Rle ? "Rle" : "Text";
}

class LandRoundTrip
    : public testing::TestWithParam<std::tuple<SavedCase, LandFormat>> {};

// Writes a land, reads it back and compares what a resumed run depends on: the cells, both
// populations, the birth threshold, the random state and the generation.
TEST_P(LandRoundTrip, ReadsBackEveryCellAndFact) {
  const auto& [c, format] = GetParam();
  Land land;
  RandomSource random;
  // Seeded here so that cases whose Make draws nothing still save a known random state.
  SeedRandom(random, 1);
  c.Make(land, random);
  const std::string text = LandFileText(land, random, c.Generation, format);
  const SavedLand saved = ParseLandFile(text, format, "land");
  EXPECT_EQ(saved.TheLand.Current, land.Current);
  EXPECT_EQ(saved.TheLand.PopulationA, land.PopulationA);
  EXPECT_EQ(saved.TheLand.PopulationB, land.PopulationB);
  EXPECT_EQ(saved.TheLand.BirthThreshold, land.BirthThreshold);
  // Without the exact state a resumed run would draw other numbers and drift away from the
  // original.
  EXPECT_EQ(saved.Random.State, random.State);
  EXPECT_EQ(saved.Generation, c.Generation);
  EXPECT_TRUE(saved.HasFacts);
  // Writing the parsed land again catches anything in the text that the fields above don't cover,
  // and shows that the writer gives the same bytes for the same land.
  EXPECT_EQ(LandFileText(saved.TheLand, saved.Random, saved.Generation, format),
            text)
      << "written again, the same bytes";
}

// Makes a land as it is in the middle of a run, with a threshold of its own and a random state
// that has moved on. The land isn't told its generation, so the 37 here must agree with the 37
// that the callers give when they save it.
void MidRun(Land& land, RandomSource& random) {
  NullView view;
  RandomPeople(land, random, view, 20261216);
  SetBirthThreshold(land, 4);
  for (int generation = 0; generation < 37; ++generation) {
    // The two calls belong together and in this order: the first works out the next generation,
    // the second makes it the current one.
    ComputeNextGeneration(land, random);
    CommitGeneration(land, view);
  }
}

// Six lands in two formats make twelve tests.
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
                                    // Only the first entry names its type; the braced ones after
                                    // it take std::pair<int, int> from it.
                                    for (const auto& [x, y] : {std::pair{0, 0},
                                                               {99, 0},
                                                               {0, 99},
                                                               {99, 99},
                                                               {50, 0},
                                                               {99, 50},
                                                               {98, 99}}) {
                                      CycleCell(land, x, y);
                                    }
                                    // The second step for this cell, from A to B. The last row
                                    // then ends in an A and a B, so a writer or reader that loses
                                    // the end of a row or of the land is found out.
                                    CycleCell(land, 99,
                                              99);  // a B at the very end
                                  },
                                  12},
                        SavedCase{"MidRun", MidRun, 37}),
        testing::Values(LandFormat::Rle, LandFormat::Text)),
    [](const auto& info) {
      // The case's name and the format's joined, for example MidRunRle.
      return std::string(std::get<0>(info.param).Name) +
             FormatName(std::get<1>(info.param));
    });

// Text and Message are pointers that are not copied, so what they point to has to live as long as
// the tests.
struct BadFile {
  const char* Name;
  LandFormat Format;
  const char* Text;
  const char* Message;
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.Name; }

class BadLandFiles : public testing::TestWithParam<BadFile> {};

// The message is compared whole, so the line, the column and the wording are all part of what is
// tested. "land" is the name given to the parser, with which each message starts.
TEST_P(BadLandFiles, AreRefusedWithLineAndColumn) {
  const BadFile& c = GetParam();
  try {
    ParseLandFile(c.Text, c.Format, "land");
    // FAIL records the failure and returns, so it doesn't end up in the handler below. An
    // exception of another type passes the handler by and fails the test too.
    FAIL() << "accepted";
  } catch (const LabError& error) {
    EXPECT_EQ(std::string(error.what()), c.Message);
  }
}

// A grid of empty cells with one row replaced and no fact lines, so row y, counted from 0, stands
// on line y + 1 of the file.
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

// Columns count from 1 and point at the item at fault. In 3A2C! the C is the fourth character,
// after its count. In 99$A$A! the 99$ leads to the last row, the next $ goes one beyond it, and
// the A at column 6 is the first cell there. A line break in RLE doesn't end a row, so A and then
// 100B make 101 cells, reported at the run that goes over.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadLandFiles,
    testing::Values(
        BadFile{"NoHeader", LandFormat::Rle, "#C only a comment\n",
                "land:2:1: no header: expected 'x = 100, y = 100, rule = ...'"},
        BadFile{"MalformedHeader", LandFormat::Rle, "width = 100\n!\n",
                "land:1:1: expected the header 'x = 100, y = 100, rule = ...', "
                "got 'width = 100'"},
        BadFile{"WrongSize", LandFormat::Rle, "x = 100, y = 64\n!\n",
                "land:1:1: the land is 100 x 100, the header says y = 64"},
        BadFile{"UnknownState", LandFormat::Rle, "x = 100, y = 100\n3A2C!\n",
                "land:2:4: unknown state 'C': expected ., A or B"},
        BadFile{"RowTooLong", LandFormat::Rle, "x = 100, y = 100\nA\n100B!\n",
                "land:3:1: a row of more than 100 cells"},
        BadFile{"TooManyRows", LandFormat::Rle, "x = 100, y = 100\n99$A$A!\n",
                "land:2:6: more than 100 rows"},
        BadFile{"Truncated", LandFormat::Rle, "x = 100, y = 100\n3A$2B",
                "land:2:6: the pattern ends without its '!'"},
        BadFile{"FactsDisagreeWithTheCells", LandFormat::Rle,
                "#C tolvane generation 5\n#C tolvane group-a 3\n"
                "#C tolvane group-b 0\n#C tolvane random-state 1\n"
                "#C tolvane birth-threshold 10\nx = 100, y = 100\n2A!\n",
                "land:1:1: the facts say 3 and 0 people, the cells hold 2 and "
                "0"},
        BadFile{"AFactMissing", LandFormat::Rle,
                "#C tolvane generation 5\nx = 100, y = 100\n!\n",
                "land:1:1: the facts lack group-a"},
        BadFile{"AFactOutOfRange", LandFormat::Rle,
                "#C tolvane birth-threshold 11\nx = 100, y = 100\n!\n",
                "land:1:1: birth-threshold must be a whole number in 0..10, "
                "got '11'"},
        BadFile{"AFactGivenTwice", LandFormat::Rle,
                "#C tolvane generation 5\n#C tolvane generation 7\n"
                "x = 100, y = 100\n!\n",
                "land:2:1: generation is given twice"},
        BadFile{"AHeaderOnTheLastLineWithoutItsEnd", LandFormat::Rle,
                "#C a pattern\nx = 100, y = 64",
                "land:2:1: the land is 100 x 100, the header says y = 64"},
        BadFile{"ShortTextRow", LandFormat::Text, ShortRow.c_str(),
                "land:5:38: a row of 37 cells, not 100"},
        BadFile{"UnknownTextState", LandFormat::Text, StrangeCell.c_str(),
                "land:3:11: unknown state 'C': expected ., A or B"},
        BadFile{"TruncatedGrid", LandFormat::Text, TruncatedGrid.c_str(),
                "land:58:1: the grid ends after 57 rows, not 100"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The lab saves mid-run and resumes from the file: the rows after the saved
// generation are those of the run that went on without stopping.
class ResumedRun : public testing::TestWithParam<const char*> {};

// The first run goes to generation 90 and saves at 40; the second goes 50 further from there, so
// both end at 90. The second is given neither seed, slider nor click: all of that has to come from
// the saved land.
TEST_P(ResumedRun, EqualsTheUninterruptedRun) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string saved = std::string("saved") + GetParam();
  const Result runs = Shell(
      "$LAB run --setup random --seed 42 --slider 4 --click 3,3 "
      "--generations 90 --csv whole.csv --save-land " +
          saved + " --save-at 40 && $LAB run --land " + saved +
          " --generations 50 --csv on.csv",
      folder.path());
  ASSERT_EQ(runs.ExitCode, 0) << runs.Out;
  // Both from generation 41 on; the resumed run's first row is its start.
  const auto after = [&](const char* file) {
    const std::string csv = Contents(folder.filePath(file));
    // The newline before 41 and the comma after it tie the match to a whole first field, so
    // neither 141 nor 410 can be taken for it.
    const std::size_t at = csv.find("\n41,");
    return at == std::string::npos ? std::string() : csv.substr(at);
  };
  // Without this, two files that both lack the row would give two empty strings and compare equal.
  ASSERT_FALSE(after("whole.csv").empty());
  EXPECT_EQ(after("on.csv"), after("whole.csv"));
}

// A run from a saved land says in its sidecar which land that was: its
// facts, and the file's size and digest, which outlive the file's name.
TEST(SavedLand, ARunFromItRecordsItsFactsAndDigest) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The script prints only the digest and the size, one on each line, and runs.Out is later
  // compared with exactly that. The lab therefore has to stay silent in both runs, on standard
  // error as well. cut keeps the 64 hexadecimal digits and drops the file name after them.
  const Result runs = Shell(
      "$LAB run --setup random --seed 42 --generations 40 --csv /dev/null "
      "--save-land saved.rle --save-at 40 && $LAB run --land saved.rle "
      "--generations 5 --csv on.csv && sha256sum saved.rle | cut -c1-64 && "
      "stat -c %s saved.rle",
      folder.path());
  ASSERT_EQ(runs.ExitCode, 0) << runs.Out;
  // A key that is missing gives an empty object here, not a crash, so a changed layout shows up as
  // failed comparisons below.
  const QJsonObject start =
      QJsonDocument::fromJson(
          QByteArray::fromStdString(Contents(folder.filePath("on.csv.json"))))
          .object()["runs"]
          .toObject()["start"]
          .toObject();
  const QJsonObject file = start["land_file"].toObject();
  const QJsonObject facts = start["land_facts"].toObject();
  EXPECT_EQ(file["sha256"].toString().toStdString() + "\n" +
                std::to_string(file["bytes"].toInt()) + "\n",
            runs.Out);
  EXPECT_EQ(facts["generation"].toInt(), 40);
  // The first run set no slider, so this is the threshold that a run has without one.
  EXPECT_EQ(facts["birth_threshold"].toInt(), 10);
  // toString is empty for a JSON number, so this also requires the state to be stored as text.
  EXPECT_FALSE(facts["random_state"].toString().isEmpty());
  EXPECT_EQ(facts["group_a"].toInt() + facts["group_b"].toInt() > 0, true);
}

// The parameter is both the file's extension and, without its dot, the test's name, since a dot
// isn't allowed there.
INSTANTIATE_TEST_SUITE_P(Formats, ResumedRun, testing::Values(".rle", ".txt"),
                         [](const auto& info) {
                           return std::string(info.param + 1);
                         });

// A cellular-automaton tool that reads RLE opens a saved land as a pattern
// of the same cells: Golly's command-line bgolly reads it and writes it back.
TEST(SavedLand, OpensAsAPatternInGolly) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Land land;
  RandomSource random;
  MidRun(land, random);
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before bgolly opens it.
  std::ofstream(folder.filePath("land.rle").toStdString(), std::ios::binary)
      << LandFileText(land, random, 37, LandFormat::Rle);
  // -m 0 runs no generations, so the copy holds the pattern as it was read. bgolly has to be on
  // the path; without it the shell's exit code is not 0 and the test fails.
  const Result golly = Shell(
      "bgolly -q -q -a Generations -m 0 -o copy.rle land.rle", folder.path());
  ASSERT_EQ(golly.ExitCode, 0) << golly.Out;
  const SavedLand opened = ParseLandFile(Contents(folder.filePath("copy.rle")),
                                         LandFormat::Rle, "copy.rle");
  EXPECT_EQ(opened.TheLand.Current, land.Current);
  // A file with no facts at all is accepted and marked so, whereas one with only some of them is
  // refused, as the AFactMissing case shows.
  EXPECT_FALSE(opened.HasFacts) << "Golly keeps the cells, not our facts";
}

}  // namespace
