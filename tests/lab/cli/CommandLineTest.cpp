// The tolvane-lab program itself: bad input of every kind.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <string>

#include "LabProgram.h"

namespace {

// One command line the program must refuse. Arguments is pasted into a bash script after the
// program's name, so bash interprets its quotes and substitutions: '' passes an empty argument,
// and "$(printf '1\\n2')" passes one value with a line break inside it.
struct BadInput {
  const char* Name;
  const char* Arguments;
  // A part of the message, looked for anywhere in it. A short text pins down little, as "--seed"
  // is also found inside "--seeds"; a row that is to fix the wording has to spell out the
  // sentence.
  const char* Says;
};

// GoogleTest calls this to show the parameter of a failed test. It has to stand in BadInput's own
// namespace to be found.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.Name; }

// Carries no state of its own: each row becomes a test that makes its own folder, so the rows can
// run in any order or alone.
class BadInputs : public testing::TestWithParam<BadInput> {};

// The checks after the run are EXPECT_, not ASSERT_, so that one failing row reports its status,
// its wording and its leftover files together.
TEST_P(BadInputs, GetOneLineExitTwoAndLeaveNoFile) {
  const BadInput& c = GetParam();
  QTemporaryDir folder;
  // Without a valid folder path() is empty, and neither the run nor the listing at the end would
  // be about a fresh, empty folder.
  ASSERT_TRUE(folder.isValid());
  // RunLab changes into the folder first, so relative names such as out.csv land there. It hands
  // back standard error alone: a refusal printed to standard output would leave Out empty and fail
  // the checks below. Its fixed time zone is what the two daylight saving rows rest on; in the
  // fold, the two seeds named lie 3600 seconds apart, one for each passing of the same clock time.
  const Result outcome = RunLab(c.Arguments, folder.path());
  // A crash cannot pass for a refusal: a program ended by a signal shows as 128 plus the signal's
  // number, 139 for a segmentation fault, or as -1 where the shell itself did not exit normally.
  EXPECT_EQ(outcome.ExitCode, 2);
  // rfind with position 0 can match only at the very start, so this is a "starts with" test. A
  // plain find would also accept the prefix after some other output.
  EXPECT_EQ(outcome.Out.rfind("tolvane-lab: error: ", 0), 0U) << outcome.Out;
  EXPECT_NE(outcome.Out.find(c.Says), std::string::npos) << outcome.Out;
  // Exactly one line break: a second line fails, and so does a message that does not end its line.
  // The row ValueOnTwoLines leans on this, since its value has a line break that must be printed
  // as '?', or the count would be 2.
  EXPECT_EQ(std::count(outcome.Out.begin(), outcome.Out.end(), '\n'), 1)
      << outcome.Out;
  // Hidden entries count too, so a temporary file with a leading dot would be noticed. The entries
  // "." and ".." are in every folder and have to be left out. Rows that pair a good out.csv with a
  // bad second output show here that the good one was not left behind either.
  EXPECT_TRUE(
      QDir(folder.path())
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
          .isEmpty());
}

// Some limits follow from other options of the same row. With sizes 100 and 30x60 a click's x must
// be below the smaller width, 30, so 40 is refused with 0..29, while its y of 50 is below the
// smaller height, 60. The mix 20,60 with 50 makes 70 and 110, and only the second is over 100.
// "4x5x6" is split at its first x, which leaves "5x6" as the height. The lambda makes Name the
// test's suffix, so a new row needs a unique name of letters, digits and underscores.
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
        // Any start takes a seed, for a replicate, within the seeds' range.
        BadInput{"ReplicateSeedTooLarge", "run --csv out.csv --seed 4294967296",
                 "--seed: '4294967296' is not a whole number in 0..4294967295"},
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
        BadInput{"SweepSeedsListWithAWord", "sweep --csv out.csv --seeds 7,x",
                 "--seeds: 'x' is not a whole number in 0..4294967295"},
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
                 "should end in .png, .svg or .pdf"},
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
        BadInput{"PressedWithoutTheRandomSetUp",
                 "run --setup group-a --pressed '2024-01-01 12:00:00'",
                 "--pressed is the time \"Random People\" was pressed"},
        BadInput{"MisspeltVersion", "--verison",
                 "unknown option '--verison' (did you mean '--version'?)"},
        BadInput{"ShortVersion", "-V",
                 "unknown option '-V' (did you mean '--version'?)"},
        BadInput{"OptionGivenTwice", "run --csv x.csv --csv y.csv",
                 "--csv is given twice; give it once"},
        BadInput{"OptionOfTheOtherCommand", "run --steps b.csv",
                 "'--steps' is an option of 'sweep', not of 'run'"},
        BadInput{"MisspeltOption", "run --cvs x.csv",
                 "'--cvs' is not an option of 'run' (did you mean '--csv'?)"},
        BadInput{"UnknownMeasure", "run --measures pairs,colours",
                 "--measures: 'colours' is not one of pairs, persistence, "
                 "clusters, interface, order, segregation or domain"},
        BadInput{"EmptyMeasures", "run --csv out.csv --measures ''",
                 "--measures: the value is empty"},
        BadInput{"EmptySeed", "run --csv out.csv --seed ''",
                 "--seed: the value is empty"},
        BadInput{"EmptySliders", "sweep --csv out.csv --seeds 1 --slider ''",
                 "--slider: the value is empty"},
        BadInput{"EmptyTitle", "plot in.csv --out out.png --title ''",
                 "--title: the value is empty"},
        BadInput{"MeasuresWithoutSteps",
                 "sweep --csv out.csv --seeds 1..2 --measures pairs",
                 "--measures goes with --steps or --stats"},
        BadInput{"EveryWithoutRows",
                 "sweep --csv out.csv --seeds 1..2 --every 5",
                 "--every goes with --steps, --stats, --correlation or "
                 "--cluster-sizes"},
        BadInput{"StatsWithoutEvery",
                 "sweep --csv out.csv --seeds 1..2 --stats stats.csv",
                 "--steps, --stats, --correlation and --cluster-sizes need "
                 "--every"},
        BadInput{"CorrelationWithoutEvery",
                 "sweep --csv out.csv --seeds 1..2 --cluster-sizes s.csv",
                 "--steps, --stats, --correlation and --cluster-sizes need "
                 "--every"},
        BadInput{"ASliderTwice",
                 "sweep --csv out.csv --seeds 1..2 --slider 3,4,3",
                 "--slider: 3 is given twice"},
        BadInput{"StepsToStandardOutputBesideTheCsv",
                 "sweep --seeds 1..2 --every 5 --steps -",
                 "--steps: standard output is also the --csv output (which "
                 "writes there unless given a file)"},
        BadInput{
            "SurvivalPlotOfAnUnknownFormat",
            "sweep --csv out.csv --seeds 1..2 --plot-survival plot.jpg",
            "--plot-survival: 'plot.jpg' should end in .png, .svg or .pdf"},
        // 12 design points: one more than the chart has colours for, refused
        // before any run.
        BadInput{"SurvivalPlotOfMorePointsThanColours",
                 "sweep --csv out.csv --setup mix --slider 5 --a 0..3 --b 0..2 "
                 "--seeds 1 --plot-survival plot.png",
                 "--plot-survival: a chart tells at most 11 design points "
                 "apart by their colours, and the sweep has 12"},
        BadInput{"SaveAtPastTheRun",
                 "run --generations 5 --save-land land.rle --save-at 6",
                 "--save-at"},
        BadInput{"EmptyCsvPath", "run --csv ''", "--csv: the value is empty"},
        BadInput{"AMixWithoutItsPercentages", "run --setup mix --a 30 --seed 1",
                 "--setup mix needs --a and --b: each cell's chance in "
                 "percent of group A and of group B"},
        BadInput{"PercentagesWithoutTheMix", "sweep --seeds 1 --a 30 --b 30",
                 "--a and --b give the mix of --setup mix"},
        BadInput{"AMixOverAHundred",
                 "sweep --setup mix --seeds 1 --a 20,60 --b 50",
                 "--a 60 and --b 50 make 110 %: a cell's chances add up to "
                 "at most 100"},
        BadInput{"AMixGivenTwice", "sweep --setup mix --seeds 1 --a 5,5 --b 1",
                 "--a: 5 is given twice"},
        BadInput{"AMixWithoutASeed", "run --setup mix --a 1 --b 1",
                 "--setup mix takes --seed: the seed of its draws"},
        BadInput{"AMixSweepWithoutSeeds", "sweep --setup mix --a 1 --b 1",
                 "--seeds is required with --setup mix"},
        BadInput{"SizeBelowThree", "run --csv out.csv --size 2",
                 "--size: '2' is not a whole number in 3..4096"},
        BadInput{"SizeBeyondTheMost",
                 "sweep --csv out.csv --seeds 1 --size "
                 "50,4097x3",
                 "--size: '4097' is not a whole number in 3..4096"},
        BadInput{"SizeWithoutItsHeight", "run --csv out.csv --size 40x",
                 "--size: expected W or WxH, got '40x'"},
        BadInput{"SizeOfThreeSides", "run --csv out.csv --size 4x5x6",
                 "--size: '5x6' is not a whole number in 3..4096"},
        BadInput{"SizesOnARun", "run --csv out.csv --size 20,30",
                 "--size: '20,30' is not a whole number in 3..4096"},
        // 50 is 50 x 50 however it is spelt.
        BadInput{"ASizeGivenTwice",
                 "sweep --csv out.csv --seeds 1 --size "
                 "50,25x40,50x50",
                 "--size: 50x50 is given twice"},
        BadInput{"ClickOutsideASmallLand",
                 "run --csv out.csv --size 20x10 --click 5,10",
                 "--click: '10' is not a whole number in 0..9"},
        // A sweep's clicks lie inside every land of its sizes.
        BadInput{"ClickOutsideTheSmallestLandOfASweep",
                 "sweep --csv out.csv --seeds 1 --size 100,30x60 --click 40,50",
                 "--click: '40' is not a whole number in 0..29"},
        BadInput{"ThresholdAboveNine", "run --csv out.csv --a-survives-with 10",
                 "--a-survives-with: '10' is not a whole number in 0..9"},
        BadInput{"ThresholdsOnARun", "run --csv out.csv --b-dies-with 2,3",
                 "--b-dies-with: '2,3' is not a whole number in 0..9"},
        BadInput{"SweptThresholdOutOfRange",
                 "sweep --csv out.csv --seeds 1 --b-dies-with 8..10",
                 "--b-dies-with: '10' is not a whole number in 0..9"},
        BadInput{"AThresholdGivenTwice",
                 "sweep --csv out.csv --seeds 1 --a-survives-with 2,3,2",
                 "--a-survives-with: 2 is given twice"},
        BadInput{"EmptySize", "run --csv out.csv --size ''",
                 "--size: the value is empty"},
        BadInput{"TimeInADaylightSavingFold",
                 "run --csv out.csv --setup random --pressed '2024-10-27 "
                 "02:30:00'",
                 "seeds 1729989000 and 1729992600"},
        BadInput{"TimeInADaylightSavingGap",
                 "run --csv out.csv --setup random --pressed '2024-03-31 "
                 "02:30:00'",
                 "skips it"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Refusals that need a file made first: the message names the fault in the
// lab's own words.
TEST(LaterRefusals, SayWhatIsWrong) {
  // Prepare is a whole script and names the program itself as $LAB; Arguments holds only what
  // follows the program's name, which RunLab supplies.
  struct Case {
    const char* Prepare;
    const char* Arguments;
    const char* Says;
  };
  // In the first case the land is saved at generation 40 and run for 5 more, and --save-at counts
  // in the land's own generations: 10 would suit a run from 0 but lies outside 40..45. In the
  // last, the sweep succeeds and only its sidecar is removed, so the CSV is there and the message
  // has to be about the other file.
  for (const Case& c :
       {Case{"$LAB run --setup random --seed 1 --generations 40 --save-land "
             "l.rle --save-at 40 --csv /dev/null",
             "run --land l.rle --generations 5 --save-land m.rle --save-at 10",
             "--save-at: 10 is outside this run's generations 40..45"},
        // A saved land has its own size, and runs at no other.
        Case{"$LAB run --setup group-a --generations 0 --save-land l.rle "
             "--save-at 0 --csv /dev/null",
             "sweep --land l.rle --size 100,30x20 --csv out.csv",
             "--size: --land's saved land is 100x100, the only size it runs "
             "at"},
        Case{"$LAB sweep --seeds 1..2 --csv lone.csv && rm lone.csv.json",
             "merge --out m.csv lone.csv",
             "'lone.csv.json' is missing: the sidecar beside each output says "
             "how it was made, and is needed to read it back"}}) {
    // Made anew for each case, so that the l.rle of one case cannot stand in for a file that the
    // next failed to make.
    QTemporaryDir folder;
    // If the preparation failed, the program would refuse for another reason, such as a file that
    // is not there. The ASSERT_ leaves the whole test, so the cases after it do not run either.
    ASSERT_EQ(Shell(c.Prepare, folder.path()).ExitCode, 0) << c.Prepare;
    const Result outcome = RunLab(c.Arguments, folder.path());
    // The folder is not checked for being empty here, as the preparation may have left its own
    // files in it.
    EXPECT_EQ(outcome.ExitCode, 2);
    EXPECT_NE(outcome.Out.find(c.Says), std::string::npos) << outcome.Out;
  }
}

// Help fits 80 columns off a terminal, broken at spaces, and each command
// has its own footer.
TEST(Help, FitsEightyColumnsAndEachCommandHasItsOwnFooter) {
  QTemporaryDir folder;
  for (const char* command : {"", "run", "sweep", "merge"}) {
    // Shell, not RunLab, because RunLab throws standard output away. The output goes into a pipe,
    // so the program sees no terminal to take a width from. The empty command asks for the help of
    // the program itself.
    const Result help =
        Shell(std::string("$LAB ") + command + " --help", folder.path());
    ASSERT_EQ(help.ExitCode, 0) << command;
    std::istringstream lines(help.Out);
    std::string line;
    // getline drops the line break, so it is not counted in the width.
    while (std::getline(lines, line)) {
      // size() counts bytes, not columns. A character outside ASCII takes two or more in UTF-8, so
      // a line of 79 characters with two such letters counts as 81 or more and fails though it
      // would fit.
      EXPECT_LE(line.size(), 80U) << command << ": " << line;
    }
    // One comparison checks both directions: the phrase must be there for the empty command and
    // absent for the others. It is searched for in the wrapped text, so it has to stand on one
    // line; a break inside it would read as a missing footer.
    EXPECT_EQ(help.Out.find("Every draw of a run") != std::string::npos,
              std::string(command).empty())
        << command << ": the program's footer is its own";
  }
}

}  // namespace
