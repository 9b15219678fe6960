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
#include "SvgTexts.h"

namespace {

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

namespace {

// The size a text of `path` named `text` is drawn at, as a share of the
// picture's width: its font size times the scale of the group it stands in,
// over the view box's width; and the page's width in millimetres.
struct SvgTextSize {
  double ShareOfWidth = 0;
  double PageMillimetres = 0;
};

SvgTextSize TextSizeIn(const QString& path, const QString& text) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader svg(&file);
  SvgTextSize size;
  double boxWidth = 0;
  std::vector<double> scales{1};  // of the groups the reader is in
  while (!svg.atEnd()) {
    svg.readNext();
    if (svg.isStartElement() && svg.name() == QLatin1String("svg")) {
      boxWidth = svg.attributes().value("viewBox").split(' ')[2].toDouble();
      size.PageMillimetres =
          svg.attributes().value("width").toString().chopped(2).toDouble();
    } else if (svg.isStartElement() && svg.name() == QLatin1String("g")) {
      const QString transform = svg.attributes().value("transform").toString();
      // matrix(a,b,c,d,e,f): a is the horizontal scale of an unrotated group.
      scales.push_back(transform.startsWith(QStringLiteral("matrix("))
                           ? transform.mid(7).section(',', 0, 0).toDouble()
                           : 1);
    } else if (svg.isEndElement() && svg.name() == QLatin1String("g")) {
      scales.pop_back();
    } else if (svg.isStartElement() && svg.name() == QLatin1String("text")) {
      const double fontSize = svg.attributes().value("font-size").toDouble();
      if (svg.readElementText().simplified() == text) {
        size.ShareOfWidth = fontSize * scales.back() / boxWidth;
      }
    }
  }
  return size;
}

// A chart drawn for print at 300 dpi is the one at 96 dpi, three and a
// bit times the pixels: its texts as large a share of it, on a page as
// wide as the pixels at that resolution.
TEST(PlotSvg, KeepsItsTextsSizeAtAnyResolution) {
  QTemporaryDir folder;
  const Result made = Shell(
      "$LAB run --setup random --seed 7 --generations 20 --csv r.csv && "
      "$LAB plot r.csv --out screen.svg --size 900x560 && "
      "$LAB plot r.csv --out print.svg --size 2812x1750 --dpi 300",
      folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  const SvgTextSize screen =
      TextSizeIn(folder.filePath("screen.svg"), QStringLiteral("Generation"));
  const SvgTextSize print =
      TextSizeIn(folder.filePath("print.svg"), QStringLiteral("Generation"));
  ASSERT_GT(screen.ShareOfWidth, 0);
  EXPECT_NEAR(print.ShareOfWidth / screen.ShareOfWidth, 1, 0.02);
  EXPECT_NEAR(screen.PageMillimetres, 900 * 25.4 / 96, 0.5);
  EXPECT_NEAR(print.PageMillimetres, 2812 * 25.4 / 300, 0.5);
}

}  // namespace
