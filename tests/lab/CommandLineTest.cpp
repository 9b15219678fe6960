// The tolvane-lab program itself: its errors and its pictures.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

namespace {

// ExitCode stays -1 unless the program's shell ended normally, so a failed start or a death by
// signal can't pass for an expected code.
struct Outcome {
  int ExitCode = -1;
  std::string Error;
};

// Runs the program with `arguments` (shell words) in `folder`.
Outcome RunLab(const std::string& arguments, const QString& folder) {
  // Under a fixed time zone with daylight saving, for the --pressed cases.
  const std::string command = "cd '" + folder.toStdString() +
                              "' && TZ=Europe/Berlin '" TOLVANE_LAB "' " +
                              arguments + " 2>&1 >/dev/null";
  // The redirections in the command apply from left to right: standard error goes to the pipe
  // first, then standard output goes to /dev/null. Swapped, both would be thrown away and Error
  // would always be empty.
  FILE* pipe = popen(command.c_str(), "r");
  Outcome outcome;
  char buffer[512];
  // A line longer than 511 characters arrives in several pieces, which appending joins again. If
  // popen failed, the loop is skipped.
  while (pipe != nullptr &&
         std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    outcome.Error += buffer;
  }
  // pclose waits for the shell and returns a wait status, not an exit code; the macros below take
  // it apart.
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// One faulty command line. Arguments goes through the shell, so quotes and $(...) in it take
// effect; Says needs to be only a part of the message.
struct BadInput {
  const char* Name;
  const char* Arguments;
  const char* Says;
};

// GoogleTest finds this by the argument's namespace and shows the case's name in its output
// instead of the struct's bytes.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.Name; }

class BadInputs : public testing::TestWithParam<BadInput> {};

// The contract for each faulty call: exit code 2, a single line on standard error with the
// program's prefix, and nothing created. The last matters because many cases name a good output
// beside the fault, so the arguments have to be checked before a file is opened.
TEST_P(BadInputs, GetOneLineExitTwoAndLeaveNoFile) {
  const BadInput& c = GetParam();
  // A fresh folder for each case, removed by the destructor, so whatever is found in it came from
  // this call.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Outcome outcome = RunLab(c.Arguments, folder.path());
  EXPECT_EQ(outcome.ExitCode, 2);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(outcome.Error.rfind("tolvane-lab: error: ", 0), 0U)
      << outcome.Error;
  EXPECT_NE(outcome.Error.find(c.Says), std::string::npos) << outcome.Error;
  // One newline means that the line is ended and that nothing follows, such as a usage text. It
  // also catches a value echoed with its own line break: ValueOnTwoLines passes 1, a newline and
  // 2, and expects '1?2'.
  EXPECT_EQ(std::count(outcome.Error.begin(), outcome.Error.end(), '\n'), 1)
      << outcome.Error;
  // Hidden entries are listed too, so a temporary file with a leading dot would be noticed.
  // Without NoDotAndDotDot the list would never be empty.
  EXPECT_TRUE(
      QDir(folder.path())
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
          .isEmpty());
}

// The names become test names, so they must be unique and made of letters, digits and underscores.
// The two daylight saving cases depend on the time zone that RunLab sets: when the clocks go back,
// 02:30 comes twice, 3600 seconds apart, hence the two seeds 1729989000 and 1729992600; when they
// go forward, 02:30 does not exist. Several number cases pin the whole range in the message, so
// changing a limit means changing them here.
INSTANTIATE_TEST_SUITE_P(
    Lab, BadInputs,
    testing::Values(
        BadInput{"UnknownOption", "run --csv out.csv --colour red", "--colour"},
        BadInput{"NoCommand", "", "required"},
        BadInput{"SliderAboveTen", "run --csv out.csv --slider 11", "--slider"},
        BadInput{"SliderBelowZero", "run --csv out.csv --slider -1",
                 "--slider"},
        BadInput{"ClickOutsideTheLand", "run --csv out.csv --click 100,3",
                 "0..99"},
        BadInput{"ClickNotAPair", "run --csv out.csv --click 3", "X,Y"},
        BadInput{
            "MalformedDate",
            "run --csv out.csv --setup random --pressed '2026-12-15 25:00:00'",
            "YYYY-MM-DD HH:MM:SS"},
        BadInput{"RandomWithoutSeed", "run --csv out.csv --setup random",
                 "--seed"},
        BadInput{"SeedWithoutRandom", "run --csv out.csv --seed 4",
                 "--setup random"},
        BadInput{"NegativeGenerations", "run --csv out.csv --generations -5",
                 "--generations"},
        BadInput{"PictureBeyondTheRun",
                 "run --generations 3 --png land.png --png-at 4", "--png-at"},
        BadInput{"UnwritableCsv", "run --csv missing/out.csv", "cannot write"},
        BadInput{"CsvIsAFolder", "run --csv .", "cannot write"},
        BadInput{"UnwritablePlot", "run --csv out.csv --plot missing/plot.png",
                 "cannot write"},
        BadInput{"SweepSliderAboveTen",
                 "sweep --csv out.csv --slider 0..11 --seeds 1..2", "--slider"},
        BadInput{"SweepSeedsNotARange", "sweep --csv out.csv --seeds 7",
                 "--seeds"},
        BadInput{"SweepWithoutSeeds", "sweep --csv out.csv", "--seeds"},
        BadInput{"HexadecimalNumber", "run --csv out.csv --generations 0x10",
                 "--generations: '0x10' is not a whole number in 0.."},
        BadInput{"SignedNumber", "run --csv out.csv --seed +5 --setup random",
                 "--seed: '+5' is not a whole number in 0..4294967295"},
        BadInput{"ExponentNumber",
                 "sweep --csv out.csv --seeds 1..2 --jobs 1e3",
                 "--jobs: '1e3' is not a whole number in 1..4096"},
        BadInput{"SpacedNumber", "run --csv out.csv --slider ' 5'",
                 "--slider: ' 5' is not a whole number in 0..10"},
        BadInput{"ClickBelowZero", "run --csv out.csv --click=-1,5",
                 "--click: '-1' is not a whole number in 0..99"},
        BadInput{"ValueOnTwoLines",
                 "run --csv out.csv --slider \"$(printf '1\\n2')\"", "'1?2'"},
        BadInput{"CsvAndPictureOneFile",
                 "run --csv land.png --png land.png --png-at 0",
                 "is also the --csv output"},
        BadInput{"CsvAndPlotOneFileByALink",
                 "run --csv plot.png --plot ./plot.png", "also the --csv"},
        BadInput{"PlotOfAnUnknownFormat", "run --csv out.csv --plot plot.jpg",
                 "should end in .png or .svg"},
        BadInput{"UnknownCommand", "bogus", "unknown command 'bogus'"},
        BadInput{"SavedLandAndASetup", "run --land land.rle --setup group-a",
                 "--land starts from a saved land"},
        BadInput{"NoSuchLandFile", "run --land none.rle",
                 "--land: cannot read 'none.rle'"},
        BadInput{"LandOfAnUnknownFormat",
                 "run --save-land land.png --save-at 0",
                 "'land.png' must end in .rle (RLE) or .txt"},
        BadInput{"SaveLandWithoutGenerations", "run --save-land land.rle",
                 "--save-land and --save-at go together"},
        BadInput{"FramesWithoutEvery", "run --frames out",
                 "--frames and --every go together"},
        BadInput{"SaveAtPastTheRun",
                 "run --generations 5 --save-land land.rle --save-at 6",
                 "--save-at"},
        BadInput{"EmptyCsvPath", "run --csv ''", "--csv: the path is empty"},
        BadInput{"TimeInADaylightSavingFold",
                 "run --csv out.csv --setup random --pressed '2024-10-27 "
                 "02:30:00'",
                 "seeds 1729989000 and 1729992600"},
        BadInput{"TimeInADaylightSavingGap",
                 "run --csv out.csv --setup random --pressed '2024-03-31 "
                 "02:30:00'",
                 "skips it"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LabPictures, LandPictureHasTheRightColoursAtTheRightCells) {
  QTemporaryDir folder;
  // With no generations the picture shows the setup and the clicks alone. A click moves a cell on
  // by one state: one click empties a cell of group B, a second makes it group A.
  ASSERT_EQ(RunLab("run --setup group-b --click 3,4 --click 5,6 --click 5,6 "
                   "--generations 0 --csv rows.csv --png land.png --png-at 0",
                   folder.path())
                .ExitCode,
            0);
  const QImage picture(folder.filePath("land.png"));
  // The land's 100 cells a side take 10 pixels each, so cell (3,4) covers x 30 to 39 and y 40 to
  // 49, and the checks below read near its middle, at (35,45).
  ASSERT_EQ(picture.size(), QSize(1000, 1000));
  EXPECT_EQ(picture.pixel(35, 45), qRgb(128, 128, 128)) << "emptied by a click";
  EXPECT_EQ(picture.pixel(55, 65), qRgb(255, 0, 0)) << "clicked twice: group A";
  EXPECT_EQ(picture.pixel(995, 995), qRgb(255, 255, 0)) << "beyond the window";
  // Pixel 463 is in cell column 46 and pixel 470 is the first of column 47, so the two checks hold
  // the outline to its place: drawn at the one, gone by the other.
  EXPECT_EQ(picture.pixel(463, 200), qRgb(0, 0, 128))
      << "the window's part, outlined";
  EXPECT_EQ(picture.pixel(470, 200), qRgb(255, 255, 0));
}

TEST(LabPictures, SeveralGenerationsGiveOnePictureEach) {
  QTemporaryDir folder;
  ASSERT_EQ(
      RunLab("run --generations 2 --click 40,40 --csv rows.csv --png land.png "
             "--png-at 0,2",
             folder.path())
          .ExitCode,
      0);
  // With more than one generation asked for, each number goes before the extension, land.png
  // giving land-0.png and land-2.png. QImage is null for a missing file as well as for one it
  // can't decode, so this checks both.
  EXPECT_FALSE(QImage(folder.filePath("land-0.png")).isNull());
  EXPECT_FALSE(QImage(folder.filePath("land-2.png")).isNull());
}

// The extension picks the format. A single run's plot is checked as PNG and a sweep's as SVG, so
// both kinds of plot and both formats are covered, though not every pairing.
TEST(LabPictures, PlotsAreWrittenAsPngOrSvg) {
  QTemporaryDir folder;
  ASSERT_EQ(
      RunLab("run --setup random --seed 5 --generations 30 --csv rows.csv "
             "--plot run.png",
             folder.path())
          .ExitCode,
      0);
  EXPECT_FALSE(QImage(folder.filePath("run.png")).isNull());
  ASSERT_EQ(
      RunLab("sweep --slider 0,5 --seeds 1..3 --generations 20 --csv sweep.csv "
             "--plot sweep.svg",
             folder.path())
          .ExitCode,
      0);
  // isValid is true only if the file was found and parsed as SVG.
  EXPECT_TRUE(QSvgRenderer(folder.filePath("sweep.svg")).isValid());
}

}  // namespace
