// A chart ending in .pdf is one vector page of the chart's size at its
// resolution, with its fonts embedded and every text it draws whole, read
// back with poppler's tools; the commands that make rows and plot draw the
// same page, and it goes where a PNG would, or fails as one would.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "LabProgram.h"

namespace {

// What `tool` (a poppler program) says, given `arguments` (shell words) in
// `folder`, and with which status.
Result Poppler(const char* tool, const std::string& arguments,
               const QString& folder) {
  return Shell(std::string("'") + tool + "' " + arguments, folder);
}

// A text with its runs of white space made single spaces.
std::string Simplified(const std::string& text) {
  std::string simple;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    simple += (simple.empty() ? "" : " ") + word;
  }
  return simple;
}

// The fonts pdffonts lists, as their lines.
std::vector<std::string> FontLines(const std::string& listed) {
  std::vector<std::string> lines;
  std::istringstream in(listed);
  bool below = false;
  for (std::string line; std::getline(in, line);) {
    if (below && !line.empty()) {
      lines.push_back(line);
    }
    below = below || line.rfind("----", 0) == 0;
  }
  return lines;
}

// A font's line ends in "emb sub uni object-number generation".
bool Embedded(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words.size() >= 6 && words[words.size() - 5] == "yes";
}

// A mix sweep over every slider position, whose legend names are the
// longest a chart has, with a measure, all its tables; a second mix whose
// runs end otherwise; and a run's rows.
class PdfCharts : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    const Result made = Shell(
        "$LAB sweep --quiet --setup mix --slider 0..10 --a 30 --b 50 "
        "--seeds 1..3 --size 24 --generations 60 --every 10 --measures "
        "interface --csv f.csv --summary m.csv --survival v.csv --stats t.csv "
        "--steps s.csv && $LAB sweep --quiet --setup mix --slider 0..10 --a 70 "
        "--b 2 --seeds 1..3 --size 24 --generations 100 --csv /dev/null "
        "--summary d.csv && $LAB run --setup random --seed 7 --generations 50 "
        "--csv r.csv",
        folder_->path());
    ASSERT_EQ(made.ExitCode, 0) << made.Out;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  static QTemporaryDir* folder_;
};

QTemporaryDir* PdfCharts::folder_ = nullptr;

struct Kind {
  const char* Name;
  const char* Plot;   // plot's file and further options
  const char* Title;  // the chart's own title
  // Texts that stand whole in the legend or as the categories' names:
  // design points, groups, endings.
  std::vector<std::string> Whole;
};

std::vector<std::string> Points() {
  std::vector<std::string> names;
  for (int slider = 0; slider <= 10; ++slider) {
    names.push_back("Slider " + std::to_string(slider) +
                    ", 30 % A, 50 % B, 24 x 24");
  }
  return names;
}

const Kind Kinds[] = {
    {"Run",
     "r.csv",
     "Populations over the generations",
     {"Group A", "Group B"}},
    {"SweepFinals",
     "f.csv",
     "Final populations by randomness slider",
     {"Group A range", "Group A quartiles", "Group A median", "Group B range",
      "Group B quartiles", "Group B median", "Randomness slider"}},
    {"Steps", "s.csv",
     "People over the generations: median and quartiles over the seeds",
     Points()},
    {"Stats", "t.csv",
     "People over the generations: median and quartiles over the seeds",
     Points()},
    {"Measure", "t.csv --y interface",
     "Mean interface over the seeds, with its 95 % interval", Points()},
    {"Summary",
     "m.csv",
     "How the runs ended, by randomness slider",
     {"stood still", "ran on", "Randomness slider"}},
    {"SummaryOfDeaths",
     "d.csv",
     "How the runs ended, by randomness slider",
     {"A died out", "B died out"}},
    {"Survival", "v.csv", "Survival of each group (Kaplan-Meier", Points()},
};

// Each kind of chart, at the default look and at one whose legend widens
// the page past --size: one page the size of the same chart as a PNG at
// that resolution, drawn as vector paths and text (no image), its fonts
// embedded, its title and every legend entry and ending read back whole.
TEST_F(PdfCharts, EveryKindIsOneVectorPageWithItsTextsWhole) {
  for (const char* look : {"", "--size 900x560 --dpi 200"}) {
    const int dpi = look[0] == '\0' ? 96 : 200;
    for (const Kind& kind : Kinds) {
      const std::string at = std::string(kind.Name) + " " + look;
      const Result drawn = RunLab(
          std::string("plot ") + kind.Plot + " --out chart.pdf " + look +
              " && \"$LAB\" plot " + kind.Plot + " --out chart.png " + look,
          folder_->path());
      ASSERT_EQ(drawn.ExitCode, 0) << at << ": " << drawn.Out;
      const QImage png(folder_->filePath("chart.png"));
      ASSERT_FALSE(png.isNull()) << at;

      const Result info =
          Poppler(TOLVANE_PDFINFO, "chart.pdf", folder_->path());
      ASSERT_EQ(info.ExitCode, 0) << at << ": " << info.Out;
      EXPECT_NE(info.Out.find("\nPages:           1\n"), std::string::npos)
          << at << ": " << info.Out;
      const QRegularExpressionMatch size =
          QRegularExpression("Page size: +([0-9.]+) x ([0-9.]+) pts\n")
              .match(QString::fromStdString(info.Out));
      ASSERT_TRUE(size.hasMatch()) << at << ": " << info.Out;
      // A page is a whole number of points.
      EXPECT_LE(
          std::abs(size.captured(1).toDouble() - png.width() * 72.0 / dpi), 0.5)
          << at << ": " << png.width() << " px";
      EXPECT_LE(
          std::abs(size.captured(2).toDouble() - png.height() * 72.0 / dpi),
          0.5)
          << at << ": " << png.height() << " px";

      const Result fonts =
          Poppler(TOLVANE_PDFFONTS, "chart.pdf", folder_->path());
      ASSERT_EQ(fonts.ExitCode, 0) << at << ": " << fonts.Out;
      const std::vector<std::string> listed = FontLines(fonts.Out);
      EXPECT_FALSE(listed.empty()) << at << ": " << fonts.Out;
      for (const std::string& font : listed) {
        EXPECT_TRUE(Embedded(font)) << at << ": " << font;
      }

      const Result images =
          Poppler(TOLVANE_PDFIMAGES, "-list chart.pdf", folder_->path());
      ASSERT_EQ(images.ExitCode, 0) << at << ": " << images.Out;
      EXPECT_EQ(std::count(images.Out.begin(), images.Out.end(), '\n'), 2)
          << at << ": only the list's header:\n"
          << images.Out;

      const Result text =
          Poppler(TOLVANE_PDFTOTEXT, "chart.pdf -", folder_->path());
      ASSERT_EQ(text.ExitCode, 0) << at << ": " << text.Out;
      const std::string read = Simplified(text.Out);
      EXPECT_EQ(read.rfind(kind.Title, 0), 0U) << at << ": " << read;
      for (const std::string& whole : kind.Whole) {
        EXPECT_NE(read.find(whole), std::string::npos)
            << at << ": no " << whole << " in " << read;
      }
      EXPECT_EQ(read.find("..."), std::string::npos) << at << ": " << read;
      EXPECT_EQ(read.find("\u2026"), std::string::npos) << at << ": " << read;
    }
  }
}

// A word pdftotext finds, and its box on the page in points; the page
// itself first, with its width and height.
struct Word {
  std::string Text;
  std::vector<double> Box;
};

std::vector<Word> Words(const std::string& html) {
  static const QRegularExpression tag("<(word|page) ([^>]*)>([^<]*)");
  static const QRegularExpression number("=\"([0-9.]+)\"");
  std::vector<Word> words;
  for (const QRegularExpressionMatch& found :
       tag.globalMatch(QString::fromStdString(html))) {
    Word one{found.captured(1) == "word" ? found.captured(3).toStdString() : "",
             {}};
    for (const QRegularExpressionMatch& n :
         number.globalMatch(found.captured(2))) {
      one.Box.push_back(n.captured(1).toDouble());
    }
    words.push_back(one);
  }
  return words;
}

// Printed at the page's size, texts are as large at any resolution: the
// same chart at twice the pixels and twice the dots per inch puts every
// word in the same place on a page of the same size.
TEST_F(PdfCharts, TextsKeepTheirSizeOnThePageAtAnyResolution) {
  std::vector<std::vector<Word>> pages;
  for (const char* look : {"--size 900x560", "--size 1800x1120 --dpi 192"}) {
    const Result drawn = RunLab(
        std::string("plot v.csv --out chart.pdf ") + look, folder_->path());
    ASSERT_EQ(drawn.ExitCode, 0) << drawn.Out;
    const Result text =
        Poppler(TOLVANE_PDFTOTEXT, "-bbox chart.pdf -", folder_->path());
    ASSERT_EQ(text.ExitCode, 0) << text.Out;
    pages.push_back(Words(text.Out));
  }
  ASSERT_GT(pages[0].size(), 100U);
  EXPECT_EQ(pages[0][0].Box, (std::vector<double>{675, 420}))
      << "the page in points";
  ASSERT_EQ(pages[0].size(), pages[1].size());
  for (std::size_t i = 0; i < pages[0].size(); ++i) {
    EXPECT_EQ(pages[0][i].Text, pages[1][i].Text) << i;
    ASSERT_EQ(pages[0][i].Box.size(), pages[1][i].Box.size()) << i;
    for (std::size_t side = 0; side < pages[0][i].Box.size(); ++side) {
      EXPECT_NEAR(pages[0][i].Box[side], pages[1][i].Box[side], 0.01)
          << pages[0][i].Text;
    }
  }
}

struct Target {
  const char* Name;
  const char* Prepare;
  const char* Out;      // plot's --out
  const char* Check;    // a shell test of what was written
  const char* Says;     // the one-line error, if it fails
  const char* Entries;  // what the folder then holds
};

void PrintTo(const Target& c, std::ostream* out) { *out << c.Name; }

class PdfTargets : public testing::TestWithParam<Target> {};

// A PDF goes through the lab's outputs as a PNG does: into a FIFO as it
// comes, through a link into its target, and to a full device not at all,
// with one line and nothing left.
TEST_P(PdfTargets, BehaveAsAnyOutput) {
  QTemporaryDir folder;
  const Target& target = GetParam();
  const Result result =
      Shell(std::string(target.Prepare) +
                " && $LAB run --setup random --seed 3 --generations 40 --csv "
                "/dev/null --plot " +
                target.Out + "; s=$?; wait; " + target.Check + " && exit $s",
            folder.path());
  if (target.Says[0] == '\0') {
    EXPECT_EQ(result.ExitCode, 0) << result.Out;
    EXPECT_EQ(result.Out, "");
  } else {
    EXPECT_EQ(result.ExitCode, 2) << result.Out;
    EXPECT_EQ(result.Out,
              std::string("tolvane-lab: error: ") + target.Says + "\n");
  }
  const Result listed = Shell("ls -A | tr '\\n' ' '", folder.path());
  EXPECT_EQ(listed.Out, target.Entries);
}

INSTANTIATE_TEST_SUITE_P(
    Lab, PdfTargets,
    testing::Values(
        Target{"AFifoReadAsItComes",
               "mkfifo p.pdf && { cat p.pdf > read.pdf & }", "p.pdf",
               "'" TOLVANE_PDFINFO "' read.pdf | grep -q '^Pages: *1$'", "",
               "p.pdf read.pdf "},
        Target{"ALinkToItsTarget", "mkdir real && ln -s real/c.pdf link.pdf",
               "link.pdf",
               "test -f real/c.pdf.json && '" TOLVANE_PDFINFO
               "' real/c.pdf | grep -q '^Pages: *1$'",
               "", "link.pdf real "},
        // A link, so that the path ends in .pdf.
        Target{"AFullDevice", "ln -s /dev/full full.pdf", "full.pdf", "true",
               "--plot: cannot write 'full.pdf': No space left on device",
               "full.pdf "}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
