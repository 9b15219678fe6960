// plot draws the charts of the files that run, sweep and merge write: the
// same picture as the command that made the rows, at any size and
// resolution, with bands that print, and a one-line error for a file it
// cannot draw.
#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <string>

#include "CsvRows.h"
#include "InputError.h"
#include "LabProgram.h"
#include "Sidecar.h"

namespace {

// A PDF's bytes less its creation date, the one thing Qt writes that
// differs between two drawings of one chart.
std::string Undated(std::string pdf) {
  // The erased stretch runs from the slash through the closing bracket, hence the + 1: with the
  // key at 100 and the bracket at 140, 41 characters go. Bytes without the key, as a PNG's
  // normally are, come back unchanged, so the callers need not ask which kind they hold. Were the
  // bracket not found, npos + 1 wraps to 0 and the erase would run to the end of the bytes.
  const std::size_t date = pdf.find("/CreationDate (");
  if (date != std::string::npos) {
    pdf.erase(date, pdf.find(')', date) + 1 - date);
  }
  return pdf;
}

// One way of drawing the same chart twice. Make runs first and must leave both rows.csv and
// chart.Ending in the folder; it may go on with && to more shell commands, as the case with the
// capital ending does to rename its chart. Plot has to repeat each option that changes the
// drawing, such as --log-x, or the two pictures differ for a reason that is no fault of plot's.
struct SameChart {
  const char* Name;
  const char* Make;  // writes rows.csv and the command's own chart.png
  const char* Plot;  // plot's further options
  // Left out by the PNG cases, which give three values; only the PDF cases give a fourth. It is
  // put into file names as it stands, so it carries no dot and its case matters.
  const char* Ending = "png";  // the command's chart's and plot's
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SameChart. Without it a failure would show the parameter as raw bytes.
void PrintTo(const SameChart& c, std::ostream* out) { *out << c.Name; }

class PlotDraws : public testing::TestWithParam<SameChart> {};

// Both pictures are made in one fresh folder and compared byte for byte, not by eye or by pixel,
// so metadata such as the resolution has to agree too. Only a PDF's creation date is left out of
// the comparison.
TEST_P(PlotDraws, TheChartOfTheCommandThatMadeTheRows) {
  QTemporaryDir folder;
  const Result made = RunLab(GetParam().Make, folder.path());
  // An assertion that ends the test, since without rows.csv the plot below would fail too and hide
  // the first cause.
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  const std::string ending = GetParam().Ending;
  const Result drawn =
      RunLab("plot rows.csv --out plotted." + ending + " " + GetParam().Plot,
             folder.path());
  ASSERT_EQ(drawn.ExitCode, 0) << drawn.Out;
  // The picture must be shown not to be empty before the comparison means anything: two empty
  // reads would be equal. The comparison is an EXPECT_TRUE of == rather than an EXPECT_EQ, so that
  // a failure prints one sentence and not two files of binary data.
  const std::string picture = Undated(
      Contents(folder.filePath(QString::fromStdString("plotted." + ending))));
  EXPECT_FALSE(picture.empty());
  EXPECT_TRUE(picture == Undated(Contents(folder.filePath(
                             QString::fromStdString("chart." + ending)))))
      << "plot's picture differs from the command's";
}

// The survival cases send --csv to /dev/null because there rows.csv is the --survival table, and
// --plot-survival names the chart. In the case with capitals the command writes chart.PDF, which
// is then renamed so that the test finds it under its Ending. GoogleTest builds test names from
// Name, so each must be unique and made of letters and digits alone.
INSTANTIATE_TEST_SUITE_P(
    Files, PlotDraws,
    testing::Values(
        SameChart{"ARunOnALogarithmicAxis",
                  "run --setup random --seed 7 --generations 3000 --csv "
                  "rows.csv --plot chart.png --log-x",
                  "--log-x"},
        SameChart{"ASweepsFinals",
                  "sweep --slider 0,4,9 --seeds 1..6 --generations 200 "
                  "--csv rows.csv --plot chart.png",
                  ""},
        SameChart{"AMixSweepsFinals",
                  "sweep --setup mix --a 10,40 --b 30 --slider 0,9 --seeds "
                  "1..5 --generations 150 --csv rows.csv --plot chart.png",
                  ""},
        SameChart{"ASweepsSurvival",
                  "sweep --slider 0,9 --seeds 1..8 --generations 300 --csv "
                  "/dev/null --survival rows.csv --plot-survival chart.png",
                  ""},
        SameChart{"ASweepsSurvivalOnALogarithmicAxis",
                  "sweep --slider 0,9 --seeds 1..8 --generations 300 --csv "
                  "/dev/null --survival rows.csv --plot-survival chart.png "
                  "--log-x",
                  "--log-x"},
        SameChart{"ARunOnALogarithmicAxisAsPdf",
                  "run --setup random --seed 7 --generations 3000 --csv "
                  "rows.csv --plot chart.pdf --log-x",
                  "--log-x", "pdf"},
        SameChart{"AMixSweepsFinalsAsPdf",
                  "sweep --quiet --setup mix --a 10,40 --b 30 --slider 0,9 "
                  "--seeds 1..5 --generations 150 --csv rows.csv --plot "
                  "chart.pdf",
                  "", "pdf"},
        SameChart{"ASweepsSurvivalAsPdfByAnEndingInCapitals",
                  "sweep --quiet --slider 0,9 --seeds 1..8 --generations 300 "
                  "--csv /dev/null --survival rows.csv --plot-survival "
                  "chart.PDF && mv chart.PDF chart.pdf",
                  "", "pdf"}),
    [](const auto& info) { return std::string(info.param.Name); });

// plot finds each column it draws by its name, and a header without one
// is refused by that name, as merge refuses it.
TEST(Plot, FindsTheColumnsItReadsByTheirNames) {
  QTemporaryDir folder;
  const Result made = RunLab(
      "sweep --setup mix --a 10 --b 30 --seeds 1..2 --generations 20 "
      "--every 10 --csv /dev/null --stats s.csv",
      folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  const std::string path = folder.filePath("s.csv").toStdString();
  // Declared before the rows that are built from it, and so destroyed after them.
  const CheckedInput input("plot", path);
  const CsvRows rows("plot", input);
  const std::string header = rows.Header();
  // Column counts from 0, whereas the refusals further down count columns from 1. This mix sweep's
  // b_max at index 18 is the 19th column; a sweep without a mix has it as column 17, two places
  // earlier. A new column before these moves the numbers here and in those messages.
  EXPECT_EQ(rows.Column(header, "slider"), 0U);
  EXPECT_EQ(rows.Column(header, "a_q1"), 8U);
  EXPECT_EQ(rows.Column(header, "b_max"), 18U);
  // ADD_FAILURE is reached only if Column returns. Only an InputError is caught, so an exception
  // of another type leaves the test body and fails the test as well.
  try {
    rows.Column(header, "final_a");
    ADD_FAILURE() << "a column the header lacks is found";
  } catch (const InputError& error) {
    // The bare message, without the "tolvane-lab: error: " that the program's own output puts
    // before it.
    EXPECT_EQ(std::string(error.what()),
              "plot: '" + path + "' has no column 'final_a'");
  }
}

// A FIFO is read once, as it comes, and checked against the sidecar beside
// its name: a run's rows, which plot reads twice, draw the run's own chart.
TEST(Plot, ReadsAFifoOnceAgainstTheSidecarBesideIt) {
  QTemporaryDir folder;
  // The sidecar is copied to the FIFO's name before plot starts, as plot looks for it there. A
  // second opening of the FIFO could wait for a writer for ever; timeout turns such a wait into a
  // failing exit code after 120 seconds instead of a test that hangs.
  const Result drawn = Shell(
      "$LAB run --setup random --seed 7 --generations 300 --csv rows.csv "
      "--plot chart.png && cp rows.csv.json fifo.csv.json && " +
          FedFifo("fifo.csv", "rows.csv") +
          " && timeout 120 $LAB plot fifo.csv --out plotted.png",
      folder.path());
  ASSERT_EQ(drawn.ExitCode, 0) << drawn.Out;
  const std::string picture = Contents(folder.filePath("plotted.png"));
  EXPECT_FALSE(picture.empty());
  EXPECT_TRUE(picture == Contents(folder.filePath("chart.png")))
      << "plot's picture differs from the command's";
}

// Every table of a merged sweep is drawn, at the size (or more) and
// resolution asked for, its caption saying what it was merged from.
TEST(Plot, DrawsEveryTableOfAMergedSweepAtAnySizeAndResolution) {
  QTemporaryDir folder;
  // Each "|| exit" ends the script with the status of the command that failed; without it a loop
  // would report only its last command's, and an early failure would pass unseen. The braces in
  // ${t}0 matter, as $t0 would name another variable. Each of the five tables is written once by
  // either shard and then merged under its one-letter name.
  const Result made = Shell(
      "for k in 0 1; do $LAB sweep --quiet --slider 3,6 --seeds 1..4 "
      "--generations 120 --every 30 --shard $k/2 --csv f$k.csv --steps "
      "s$k.csv --summary m$k.csv --survival v$k.csv --stats t$k.csv || "
      "exit; done; for t in f s m v t; do $LAB merge --out $t.csv ${t}0.csv "
      "${t}1.csv || exit; done",
      folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  for (const char* table : {"f", "s", "m", "v", "t"}) {
    const std::string name = table;
    const Result png = RunLab("plot " + name +
                                  ".csv --out chart.png --size 1200x700 "
                                  "--dpi 200",
                              folder.path());
    ASSERT_EQ(png.ExitCode, 0) << name << ": " << png.Out;
    const QImage picture(folder.filePath("chart.png"));
    // At least the size asked for: the picture grows where its titles and
    // legend would not fit whole.
    EXPECT_GE(picture.width(), 1200) << name;
    EXPECT_GE(picture.height(), 700) << name;
    // PNG stores its resolution as whole pixels per metre: 200 / 0.0254 is 7874.02, kept as 7874.
    EXPECT_EQ(picture.dotsPerMeterX(), 7874) << name << ": 200 dpi";
    const Result svg =
        RunLab("plot " + name + ".csv --out chart.svg --title 'Figure 2'",
               folder.path());
    ASSERT_EQ(svg.ExitCode, 0) << name << ": " << svg.Out;
    EXPECT_TRUE(QSvgRenderer(folder.filePath("chart.svg")).isValid());
    // The SVG is searched as plain bytes, so a title or caption split over several text elements
    // would not be found. The 2 in the caption is the number of shards merged above.
    const std::string text = Contents(folder.filePath("chart.svg"));
    EXPECT_NE(text.find("Figure 2"), std::string::npos) << name;
    EXPECT_NE(text.find("(merged from 2 parts)"), std::string::npos) << name;
  }
}

// A printer drops the palest tints: each band is at least a fifth darker
// than the white page in some channel.
TEST(Plot, BandsAreDarkEnoughToPrint) {
  QTemporaryDir folder;
  ASSERT_EQ(RunLab("sweep --slider 0 --seeds 1..40 --generations 150 --csv "
                   "rows.csv --plot chart.png",
                   folder.path())
                .ExitCode,
            0);
  const QImage picture(folder.filePath("chart.png"));
  // A picture that failed to load has no pixels, and the loops below would count nothing.
  ASSERT_FALSE(picture.isNull());
  // Group A's red bands: red full, green and blue equal and below white.
  int dark = 0;
  int pale = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor colour = picture.pixelColor(x, y);
      // White fails the last condition, its green being 255, and greys fail the first. The limit
      // of 204 is four fifths of 255: a pixel of 255, 204, 204 counts as dark, one of 255, 230,
      // 230 as pale.
      if (colour.red() == 255 && colour.green() == colour.blue() &&
          colour.green() < 255) {
        (colour.green() <= 204 ? dark : pale) += 1;
      }
    }
  }
  // The floor keeps a chart with hardly any band from passing on a handful of pixels. The next
  // check divides whole numbers and is strict: with 1003 dark pixels, at most 199 may be pale.
  EXPECT_GT(dark, 500) << "the bands' pixels";
  EXPECT_LT(pale, dark / 5) << "pale pixels, as at the bands' edges only";
}

// The same name as a struct in another test's source is no clash, since each sits in an unnamed
// namespace. Script is a std::string because some cases join it from FedFifo's text; Message
// leaves out the program's prefix and the status line, which the test adds.
struct Refusal {
  const char* Name;
  std::string Script;  // makes the input, then plots it
  const char* Message;
};

// A shell function: `resign FILE` makes FILE's sidecar describe the file as
// it now is, so that a file spoilt on purpose is read, not refused as
// changed.
const std::string Resign =
    "resign() { /usr/bin/python3 -c 'import hashlib, json, sys; p = "
    "sys.argv[1]; b = open(p, \"rb\").read(); s = json.load(open(p + "
    "\".json\")); s[\"file\"].update(bytes=len(b), "
    "sha256=hashlib.sha256(b).hexdigest(), rows=max(b.count(b\"\\n\") - 1, "
    "0)); json.dump(s, open(p + \".json\", \"w\"))' \"$1\"; }; ";

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.Name; }

class PlotRefuses : public testing::TestWithParam<Refusal> {};

// Each case starts in a new folder with a shard's f.csv and t.csv, their sidecars and the resign
// function, and may spoil them freely.
TEST_P(PlotRefuses, WithOneLineAndNoPicture) {
  QTemporaryDir folder;
  // The order of the redirections matters: stderr first takes the place of the captured stdout,
  // and only then is stdout dropped. They bind to the last command of Script alone, so the
  // commands before it must print nothing themselves. The semicolon lets echo run after a failure,
  // and $? is then the status of whichever command ended the chain.
  const Result result =
      Shell(Resign +
                "$LAB sweep --quiet --seeds 1..2 --generations 40 --every 20 "
                "--shard 0/2 --csv f.csv --stats t.csv >/dev/null && " +
                GetParam().Script + " 2>&1 >/dev/null; echo \"status $?\"",
            folder.path());
  // The whole output is compared, so a second line of error, or a message from a preparing
  // command, fails the case too.
  EXPECT_EQ(result.Out, std::string("tolvane-lab: error: ") +
                            GetParam().Message + "\nstatus 2\n");
  // Holds for a missing file as well as for one that is no picture: QImage is then null and its
  // width 0. Each case must therefore name out.png as its output.
  EXPECT_FALSE(QImage(folder.filePath("out.png")).width() > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotRefuses,
    testing::Values(
        Refusal{"AShardsCounts", "$LAB plot t.csv --out out.png",
                "plot: 't.csv' holds the counts of a shard's --stats: merge "
                "the parts first, then plot the merged file"},
        Refusal{"AFileOfAnotherTool",
                "printf 'a,b\\n1,2\\n' > x.csv && cp f.csv.json x.csv.json "
                "&& resign x.csv && $LAB plot x.csv --out out.png",
                "plot: 'x.csv' is no CSV file of the lab's that plot draws"},
        Refusal{"NoSidecar",
                "cp f.csv lone.csv && $LAB plot lone.csv --out out.png",
                "'lone.csv.json' is missing: the sidecar beside each output "
                "says how it was made, and is needed to read it back"},
        Refusal{"LogXOfFinals", "$LAB plot f.csv --out out.png --log-x",
                "--log-x goes with rows over the generations: a run's --csv, "
                "--steps, --stats or --survival"},
        Refusal{"AtRiskOfFinals", "$LAB plot f.csv --out out.png --at-risk",
                "--at-risk goes with a --survival file"},
        Refusal{"ASweepsLogXWithoutItsChart",
                "$LAB sweep --quiet --seeds 1 --generations 5 --csv /dev/null "
                "--plot out.png --log-x",
                "--log-x goes with --plot-survival"},
        Refusal{"SurvivalOfNoGenerationsOnALogarithmicAxis",
                "$LAB sweep --quiet --seeds 1 --generations 0 --csv /dev/null "
                "--survival v.csv && $LAB plot v.csv --out out.png --log-x",
                "--log-x: the runs end at generation 0, which a logarithmic "
                "axis has no place for"},
        Refusal{"ASweepsSurvivalOfNoGenerationsOnALogarithmicAxis",
                "$LAB sweep --quiet --seeds 1 --generations 0 --csv /dev/null "
                "--plot-survival out.png --log-x",
                "--log-x: the runs end at generation 0, which a logarithmic "
                "axis has no place for"},
        // The output of another sweep where the sidecar's file was.
        Refusal{"ASidecarOfAnotherFile",
                "$LAB sweep --quiet --seeds 3..4 --generations 30 > f.csv && "
                "$LAB plot f.csv --out out.png",
                "plot: 'f.csv' is not the file its sidecar describes (changed "
                "or cut since it was written)"},
        Refusal{"AFifoOfAnotherFile",
                "cp f.csv.json ff.csv.json && " + FedFifo("ff.csv", "t.csv") +
                    " && timeout 120 $LAB plot ff.csv --out out.png",
                "plot: 'ff.csv' is not the file its sidecar describes "
                "(changed or cut since it was written)"},
        Refusal{"ACutRow",
                "printf '3,1,17' >> f.csv && resign f.csv && $LAB plot f.csv "
                "--out out.png",
                "plot: 'f.csv' line 13 has 3 fields where the header has 8"},
        Refusal{"AFieldTooMany",
                "sed -i '2s/$/,9/' f.csv && resign f.csv && $LAB plot f.csv "
                "--out out.png",
                "plot: 'f.csv' line 2 has 9 fields where the header has 8"},
        Refusal{"ABlankLastLine",
                "echo >> f.csv && resign f.csv && $LAB plot f.csv --out "
                "out.png",
                "plot: 'f.csv' line 13 is blank"},
        Refusal{"AnInfinity",
                "$LAB sweep --quiet --seeds 1..2 --generations 40 --csv "
                "/dev/null --summary m.csv && sed -i '2s/,[^,]*$/,inf/' m.csv "
                "&& resign m.csv && $LAB plot m.csv --out out.png",
                "plot: 'm.csv' line 2 has 'inf' in column 7 (high), where a "
                "finite number belongs"},
        Refusal{"NotANumber",
                "$LAB sweep --quiet --seeds 1..2 --generations 40 --every 20 "
                "--csv /dev/null --stats s.csv && sed -i '3s/,[^,]*/,nan/7' "
                "s.csv && resign s.csv && $LAB plot s.csv --out out.png",
                "plot: 's.csv' line 3 has 'nan' in column 8 (a_median), where "
                "a finite number belongs"},
        // In a column the chart does not draw.
        Refusal{"AnInfinityNotDrawn",
                "$LAB sweep --quiet --seeds 1..2 --generations 40 --every 20 "
                "--csv /dev/null --stats s.csv && sed -i '2s/,[^,]*$/,-inf/' "
                "s.csv && resign s.csv && $LAB plot s.csv --out out.png",
                "plot: 's.csv' line 2 has '-inf' in column 17 (b_max), where "
                "a finite number belongs"},
        Refusal{"ASizeTooSmall", "$LAB plot f.csv --out out.png --size 50x400",
                "--size: '50' is not a whole number in 100..20000"},
        Refusal{"ADpiOutOfRange", "$LAB plot f.csv --out out.png --dpi 5000",
                "--dpi: '5000' is not a whole number in 24..1200"},
        // A colour a design point, and 12 of them: one more than a chart
        // tells apart.
        Refusal{"SurvivalOfMorePointsThanColours",
                "$LAB sweep --quiet --setup mix --slider 5 --a 0..3 --b 0..2 "
                "--seeds 1 --generations 5 --csv m.csv --survival m-s.csv && "
                "$LAB plot m-s.csv --out out.png",
                "--out: a chart tells at most 11 design points apart by their "
                "colours, and the rows chosen have 12: choose fewer "
                "(--slider, --a, --b, --land-size, --a-survives-with, "
                "--b-dies-with)"},
        Refusal{"StatsOfMorePointsThanColours",
                "$LAB sweep --quiet --setup mix --slider 5 --a 0..3 --b 0..2 "
                "--seeds 1 --generations 5 --every 5 --csv m.csv --stats "
                "m-t.csv && "
                "$LAB plot m-t.csv --out out.png",
                "--out: a chart tells at most 11 design points apart by their "
                "colours, and the rows chosen have 12: choose fewer "
                "(--slider, --a, --b, --land-size, --a-survives-with, "
                "--b-dies-with)"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
