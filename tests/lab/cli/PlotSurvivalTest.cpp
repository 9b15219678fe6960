// plot's survival charts as a paper prints them: the runs at risk under
// the chart equal to the table's at the axis's ticks, on either axis, at
// any size and resolution; a mark where runs were censored; and a curve at
// 1 drawn whole inside the plot.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChartColours.h"
#include "LabProgram.h"

namespace {

// The texts an SVG draws, in order, how many "+" marks (a path of a
// vertical and a horizontal arm of one length, crossing at their middles)
// and how many images it has.
struct SvgRead {
  std::vector<std::string> Texts;
  int Pluses = 0;
  int Images = 0;
};

bool IsPlus(const QString& path) {
  static const QRegularExpression plus(
      QStringLiteral("^M([-0-9.]+),([-0-9.]+) L([-0-9.]+),([-0-9.]+) "
                     "M([-0-9.]+),([-0-9.]+) L([-0-9.]+),([-0-9.]+)$"));
  const QRegularExpressionMatch match = plus.match(path.simplified());
  if (!match.hasMatch()) {
    return false;
  }
  std::array<double, 8> v{};
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i] = match.captured(static_cast<int>(i) + 1).toDouble();
  }
  constexpr double Near = 0.01;
  const auto near = [](double a, double b) { return std::abs(a - b) < Near; };
  // Up and down, then across, through the same middle.
  return near(v[0], v[2]) && near(v[5], v[7]) &&
         near(v[3] - v[1], v[6] - v[4]) && v[3] - v[1] > 0 &&
         near((v[1] + v[3]) / 2, v[5]) && near((v[4] + v[6]) / 2, v[0]);
}

SvgRead Read(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader svg(&file);
  SvgRead read;
  while (!svg.atEnd()) {
    svg.readNext();
    if (svg.isStartElement() && svg.name() == QLatin1String("image")) {
      ++read.Images;
    } else if (svg.isStartElement() && svg.name() == QLatin1String("path")) {
      read.Pluses += IsPlus(svg.attributes().value("d").toString()) ? 1 : 0;
    } else if (svg.isStartElement() && svg.name() == QLatin1String("text")) {
      const QString text =
          svg.readElementText(QXmlStreamReader::IncludeChildElements)
              .simplified();
      if (!text.isEmpty()) {
        read.Texts.push_back(text.toStdString());
      }
    }
  }
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  return read;
}

// A survival table's rows of one curve: generation, at_risk and died.
struct TableRow {
  long Generation;
  long AtRisk;
  long Died;
};

// By "Slider S, group G", as the table under the chart names them.
std::map<std::string, std::vector<TableRow>> Curves(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "slider,group,generation,at_risk,died,survival,low,high");
  std::map<std::string, std::vector<TableRow>> curves;
  while (std::getline(file, line)) {
    std::stringstream fields(line);
    std::string slider, group, generation, atRisk, died;
    std::getline(fields, slider, ',');
    std::getline(fields, group, ',');
    std::getline(fields, generation, ',');
    std::getline(fields, atRisk, ',');
    std::getline(fields, died, ',');
    curves["Slider " + slider + ", group " +
           static_cast<char>(std::toupper(group[0]))]
        .push_back({std::stol(generation), std::stol(atRisk), std::stol(died)});
  }
  return curves;
}

// From the start of all A with a block of nine B: B soon gone at 4, most
// runs keep it at 5, A lost over the generations at 8.
class PlotSurvival : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    const Result made = RunLab(
        "sweep --quiet --setup group-a --click 50,50 --click 51,50 --click "
        "52,50 --click 50,51 --click 51,51 --click 52,51 --click 50,52 "
        "--click 51,52 --click 52,52 --slider 4,5,8 --seeds 1..30 "
        "--generations 100 --csv /dev/null --survival v.csv",
        folder_->path());
    ASSERT_EQ(made.ExitCode, 0) << made.Out;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  static SvgRead Drawn(const std::string& options) {
    const Result drawn =
        RunLab("plot v.csv --out chart.svg " + options, folder_->path());
    EXPECT_EQ(drawn.ExitCode, 0) << drawn.Out;
    return Read(folder_->filePath("chart.svg"));
  }

  static QTemporaryDir* folder_;
};

QTemporaryDir* PlotSurvival::folder_ = nullptr;

TEST_F(PlotSurvival, TheRunsAtRiskAreTheTablesAtTheAxisTicks) {
  const auto curves = Curves(folder_->filePath("v.csv").toStdString());
  ASSERT_EQ(curves.size(), 6U);
  const struct {
    const char* Options;
    std::vector<long> Ticks;
    const char* AxisTitle;
  } cases[] = {
      {"", {0, 20, 40, 60, 80, 100}, "Generation"},
      {"--size 1800x1100", {0, 20, 40, 60, 80, 100}, "Generation"},
      {"--dpi 300", {0, 20, 40, 60, 80, 100}, "Generation"},
      {"--size 1800x1100 --dpi 300", {0, 20, 40, 60, 80, 100}, "Generation"},
      {"--log-x", {1, 10, 100}, "Generation (logarithmic)"},
      {"--log-x --dpi 300", {1, 10, 100}, "Generation (logarithmic)"},
  };
  for (const auto& one : cases) {
    const std::string options = one.Options;
    const std::vector<long>& ticks = one.Ticks;
    const std::vector<std::string> texts = Drawn("--at-risk " + options).Texts;
    const auto has = [&](const std::string& text) {
      return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has(one.AxisTitle)) << options;
    // The table's margins leave the title its room.
    for (const std::string& text : texts) {
      EXPECT_EQ(text.find("..."), std::string::npos) << options << ": " << text;
    }
    EXPECT_TRUE(has("Runs at risk")) << options;
    for (const long tick : ticks) {
      EXPECT_TRUE(has(std::to_string(tick))) << options << ": tick " << tick;
    }
    for (const auto& [name, rows] : curves) {
      const auto at = std::find(texts.begin(), texts.end(), name);
      ASSERT_NE(at, texts.end()) << options << ": no row for " << name;
      ASSERT_GE(texts.end() - at, static_cast<long>(ticks.size()) + 1);
      for (std::size_t i = 0; i < ticks.size(); ++i) {
        // The runs at risk at a tick: those of the first row at or after it.
        const long tick = ticks[i];
        const auto row = std::find_if(rows.begin(), rows.end(), [&](auto& r) {
          return r.Generation >= tick;
        });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(at[static_cast<long>(i) + 1], std::to_string(row->AtRisk))
            << options << ": " << name << " at " << ticks[i];
      }
    }
  }
  const std::vector<std::string> plain = Drawn("").Texts;
  EXPECT_EQ(std::find(plain.begin(), plain.end(), "Runs at risk"), plain.end())
      << "no table unless asked for";
}

// A "+" drawn as lines on each curve that ends with runs still alive, no
// image, and the legend's words for it.
TEST_F(PlotSurvival, MarksTheRunsCensoredStillAlive) {
  long alive = 0;
  for (const auto& [name, rows] :
       Curves(folder_->filePath("v.csv").toStdString())) {
    alive += rows.back().AtRisk > rows.back().Died ? 1 : 0;
  }
  ASSERT_GT(alive, 0);
  ASSERT_LT(alive, 6) << "some curve ends at 0, with no mark";
  for (const char* options : {"", "--log-x"}) {
    const SvgRead read = Drawn(options);
    EXPECT_EQ(read.Pluses, alive) << options;
    EXPECT_EQ(read.Images, 0) << options;
    EXPECT_TRUE(std::find(read.Texts.begin(), read.Texts.end(),
                          "+ Censored: runs still alive") != read.Texts.end())
        << options;
  }
}

// Nobody dies out from the random start: both curves stay at 1, and are
// drawn with the whole width of their pen, not half hidden under the
// plot's edge.
TEST(PlotSurvivalAtOne, IsDrawnWholeInsideThePlot) {
  QTemporaryDir folder;
  for (const char* options : {"", "--log-x", "--size 1800x1100 --dpi 300"}) {
    const Result made = RunLab(
        std::string("sweep --quiet --slider 9 --seeds 1..3 --generations 50 "
                    "--csv /dev/null --survival v.csv && ") +
            "$LAB plot v.csv --out chart.png " + options,
        folder.path());
    ASSERT_EQ(made.ExitCode, 0) << made.Out;
    const QImage picture(folder.filePath("chart.png"));
    ASSERT_FALSE(picture.isNull());
    // The chart's one point, in the sequence's first colour.
    const QColor curve = SeriesColour(0, 1);
    const auto near = [&](const QColor& pixel) {
      return std::abs(pixel.red() - curve.red()) < 12 &&
             std::abs(pixel.green() - curve.green()) < 12 &&
             std::abs(pixel.blue() - curve.blue()) < 12;
    };
    int rows = 0;  // those the curve crosses a quarter of the picture on
    for (int y = 0; y < picture.height(); ++y) {
      int on = 0;
      for (int x = 0; x < picture.width(); ++x) {
        on += near(picture.pixelColor(x, y)) ? 1 : 0;
      }
      rows += on > picture.width() / 4 ? 1 : 0;
    }
    const int pen =
        options == std::string("--size 1800x1100 --dpi 300") ? 6 : 2;
    EXPECT_GE(rows, pen) << options;
  }
}

}  // namespace
