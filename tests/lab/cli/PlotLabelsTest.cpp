// plot names what a chart shows whole: every legend entry and title at any
// size and resolution (the picture grows to hold them), the endings in
// words, and the axis titles and the subtitle as it is told.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <set>
#include <string>
#include <vector>

#include "LabProgram.h"

namespace {

// The texts an SVG draws, each with its spaces made single.
std::vector<std::string> TextsOf(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader svg(&file);
  std::vector<std::string> texts;
  while (!svg.atEnd()) {
    svg.readNext();
    if (svg.isStartElement() && svg.name() == QLatin1String("text")) {
      const QString text =
          svg.readElementText(QXmlStreamReader::IncludeChildElements)
              .simplified();
      if (!text.isEmpty()) {
        texts.push_back(text.toStdString());
      }
    }
  }
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& one) {
  return std::find(texts.begin(), texts.end(), one) != texts.end();
}

// A mix sweep over every slider position, whose legend names are the
// longest a chart has, and its tables; and a run's rows.
class PlotLabels : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    const Result made = Shell(
        "$LAB sweep --quiet --setup mix --slider 0..10 --a 30 --b 50 "
        "--seeds 1..3 --size 24 --generations 60 --every 10 --csv f.csv "
        "--summary m.csv --survival v.csv --stats t.csv --steps s.csv && "
        "$LAB run --setup random --seed 7 --generations 50 --csv r.csv",
        folder_->path());
    ASSERT_EQ(made.ExitCode, 0) << made.Out;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // plot's SVG of `table` with `options`, as its texts.
  static std::vector<std::string> Drawn(const std::string& table,
                                        const std::string& options) {
    const Result drawn = RunLab(
        "plot " + table + ".csv --out chart.svg " + options, folder_->path());
    EXPECT_EQ(drawn.ExitCode, 0) << table << ": " << drawn.Out;
    return TextsOf(folder_->filePath("chart.svg"));
  }

  static QTemporaryDir* folder_;
};

QTemporaryDir* PlotLabels::folder_ = nullptr;

// At the size and resolution that cut them short before, and at the
// default, no text is shortened and every design point's colour is named.
TEST_F(PlotLabels, EveryLegendEntryAndTitleIsWhole) {
  const std::vector<std::string> points = [] {
    std::vector<std::string> names;
    for (int slider = 0; slider <= 10; ++slider) {
      names.push_back("Slider " + std::to_string(slider) +
                      ", 30 % A, 50 % B, 24 x 24");
    }
    return names;
  }();
  const std::vector<std::string> groups = {
      "Group A range", "Group A quartiles", "Group A median",
      "Group B range", "Group B quartiles", "Group B median"};
  const std::vector<std::string> run = {"Group A", "Group B"};
  const std::vector<std::string> endings = {"A died out", "B died out",
                                            "stood still", "cycled", "ran on"};
  const struct {
    const char* Table;
    const std::vector<std::string>& Entries;
  } tables[] = {{"v", points}, {"t", points}, {"s", points},
                {"f", groups}, {"r", run},    {"m", endings}};
  // The smallest lay the chart out in fewer pixels than Qt gives its tick
  // labels and legend names room in.
  for (const char* look :
       {"", "--size 900x560 --dpi 200", "--size 1800x560 --dpi 200",
        "--size 400x300", "--size 384x224", "--size 1200x700 --dpi 300"}) {
    for (const auto& [table, entries] : tables) {
      const std::vector<std::string> texts = Drawn(table, look);
      for (const std::string& text : texts) {
        EXPECT_EQ(text.find("..."), std::string::npos)
            << table << " " << look << ": " << text;
        EXPECT_EQ(text.find("\u2026"), std::string::npos)
            << table << " " << look << ": " << text;
      }
      for (const std::string& entry : entries) {
        EXPECT_TRUE(Has(texts, entry))
            << table << " " << look << ": no legend entry " << entry;
      }
    }
  }
}

// A legend that does not fit widens the picture, keeping its height's
// share; one that fits leaves the size asked for.
TEST_F(PlotLabels, ThePictureGrowsOnlyForALegendThatDoesNotFit) {
  for (const auto& [look, wider] :
       {std::pair{"--size 1800x1100", false},
        std::pair{"--size 900x560 --dpi 200", true}}) {
    const Result drawn = RunLab(
        std::string("plot v.csv --out chart.png ") + look, folder_->path());
    ASSERT_EQ(drawn.ExitCode, 0) << drawn.Out;
    const QImage picture(folder_->filePath("chart.png"));
    if (wider) {
      EXPECT_GT(picture.width(), 900) << look;
    } else {
      EXPECT_EQ(picture.size(), QSize(1800, 1100)) << look;
    }
  }
}

// The summary's legend names the endings as a reader says them, never by
// the codes the file keeps.
TEST(PlotEndings, AreNamedInWords) {
  const struct {
    const char* Mix;
    std::set<std::string> Named;
  } cases[] = {
      {"--a 5 --b 50", {"cycled", "stood still", "ran on"}},
      {"--a 70 --b 2", {"A died out", "B died out"}},
  };
  for (const auto& [mix, named] : cases) {
    QTemporaryDir folder;
    const Result made = Shell(
        std::string("$LAB sweep --quiet --setup mix --slider 0..10 ") + mix +
            " --seeds 1..3 --size 24 --generations 100 --csv /dev/null "
            "--summary m.csv && $LAB plot m.csv --out chart.svg",
        folder.path());
    ASSERT_EQ(made.ExitCode, 0) << made.Out;
    const std::vector<std::string> texts =
        TextsOf(folder.filePath("chart.svg"));
    for (const std::string& name : named) {
      EXPECT_TRUE(Has(texts, name)) << mix << ": " << name;
    }
    for (const char* code :
         {"died_out_a", "died_out_b", "stood_still", "none"}) {
      EXPECT_FALSE(Has(texts, code)) << mix << ": " << code;
    }
  }
}

// --xlabel and --ylabel title the axes of every kind of chart, and
// --no-subtitle drops the caption that is there by default.
TEST_F(PlotLabels, AxisTitlesAndTheSubtitleAreAsTold) {
  for (const char* table : {"r", "f", "m", "v", "t", "s"}) {
    const std::vector<std::string> plain = Drawn(table, "");
    const auto caption = std::find_if(
        plain.begin(), plain.end(),
        [](const std::string& t) { return t.rfind("set-up ", 0) == 0; });
    ASSERT_NE(caption, plain.end()) << table << ": no caption by default";
    const std::vector<std::string> told = Drawn(
        table, "--xlabel 'Time & tide' --ylabel '<n> heads' --no-subtitle");
    EXPECT_TRUE(Has(told, "Time & tide")) << table;
    EXPECT_TRUE(Has(told, "<n> heads")) << table;
    EXPECT_FALSE(Has(told, *caption)) << table;
  }
}

}  // namespace
