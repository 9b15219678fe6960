// The categorical charts (a sweep's finals and its endings) draw each slider
// position apart: read back from the SVG, nothing drawn in a series' colour
// reaches from one position into the next, every legend entry is there
// whole, and every ending is drawn at every position, those no run had
// too, at the default look and at a small one printed finer.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChartColours.h"
#include "LabProgram.h"

namespace {

// A shape the SVG draws, in the picture's coordinates, with its colours.
struct Shape {
  // Control points may lie beyond the curve they steer, but a Bézier curve stays inside the hull
  // of its points. The least and greatest x taken from this list therefore bound the curve, if
  // sometimes a little widely.
  std::vector<QPointF> Points;  // the path's points, control points too
  std::string Fill;
  std::string Stroke;
  bool Horizontal() const {
    // The exact comparison suits grid lines, whose two ends carry the same y. A circle or
    // rectangle also has two points here, its opposite corners, and so passes only with no height.
    return Points.size() == 2 && Points[0].y() == Points[1].y();
  }
};

struct Drawing {
  std::vector<Shape> Shapes;
  std::vector<std::string> Texts;
};

// Reads the numbers alone and pairs them as x and y, skipping the command letters: "M10,20 L30,20"
// gives (10, 20) and (30, 20). This holds for absolute commands made of coordinate pairs (M, L,
// C); H, V or A would shift the pairing.
std::vector<QPointF> PathPoints(const QString& d) {
  static const QRegularExpression number(
      QStringLiteral(R"(-?[0-9]*\.?[0-9]+(?:e[-+]?[0-9]+)?)"));
  std::vector<double> values;
  for (const auto& match : number.globalMatch(d)) {
    values.push_back(match.captured().toDouble());
  }
  std::vector<QPointF> points;
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    points.emplace_back(values[i], values[i + 1]);
  }
  return points;
}

// An attribute with no matrix(...) gives the identity. SVG lists the six numbers in the order
// QTransform's constructor takes them, so they pass straight through; fewer than six would index
// past the list.
QTransform TransformOf(const QString& attribute) {
  static const QRegularExpression matrix(
      QStringLiteral(R"(matrix\(([^)]*)\))"));
  const auto match = matrix.match(attribute);
  if (!match.hasMatch()) {
    return {};
  }
  const QStringList m = match.captured(1).split(QLatin1Char(','));
  return {m[0].toDouble(), m[1].toDouble(), m[2].toDouble(),
          m[3].toDouble(), m[4].toDouble(), m[5].toDouble()};
}

// QtSvg writes its shapes flat in groups that carry their colours and
// transforms.
Drawing Read(const QString& path) {
  QFile file(path);
  // An ASSERT_ macro returns without a value, which a function that returns a Drawing cannot do,
  // so a failure to open is recorded and reading goes on.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader svg(&file);
  Drawing drawing;
  // The state of the group last opened. Nothing restores it when a group closes and nothing
  // multiplies transforms, which is right only while groups that draw are not nested in one
  // another.
  QTransform transform;
  std::string fill;
  std::string stroke;
  while (!svg.atEnd()) {
    svg.readNext();
    if (!svg.isStartElement()) {
      continue;
    }
    const auto attributes = svg.attributes();
    const auto name = svg.name();
    const auto colour = [&](const char* which, const std::string& inherited) {
      return attributes.hasAttribute(QLatin1String(which))
                 ? attributes.value(QLatin1String(which))
                       .toString()
                       .toStdString()
                 : inherited;
    };
    std::vector<QPointF> points;
    if (name == QLatin1String("g")) {
      transform = TransformOf(attributes.value("transform").toString());
      // A group without the attribute resets the colour to "none", so that no colour leaks in from
      // the group before.
      fill = colour("fill", "none");
      stroke = colour("stroke", "none");
      continue;
    }
    if (name == QLatin1String("text")) {
      // This moves the reader on to the text's end tag. Without IncludeChildElements a child such
      // as a tspan would be an error and end the reading.
      const QString text =
          svg.readElementText(QXmlStreamReader::IncludeChildElements)
              .simplified();
      if (!text.isEmpty()) {
        drawing.Texts.push_back(text.toStdString());
      }
      continue;
    }
    if (name == QLatin1String("path")) {
      points = PathPoints(attributes.value("d").toString());
    } else if (name == QLatin1String("polyline") ||
               name == QLatin1String("polygon")) {
      points = PathPoints(attributes.value("points").toString());
    } else if (name == QLatin1String("circle")) {
      const double cx = attributes.value("cx").toDouble();
      const double cy = attributes.value("cy").toDouble();
      const double r = attributes.value("r").toDouble();
      // Two opposite corners are enough, as the checks below ask only how far a shape reaches from
      // left to right and where its middle is.
      points = {{cx - r, cy - r}, {cx + r, cy + r}};
    } else if (name == QLatin1String("rect")) {
      const double x = attributes.value("x").toDouble();
      const double y = attributes.value("y").toDouble();
      points = {{x, y},
                {x + attributes.value("width").toDouble(),
                 y + attributes.value("height").toDouble()}};
    } else {
      continue;
    }
    Shape shape{{}, colour("fill", fill), colour("stroke", stroke)};
    for (const QPointF& point : points) {
      shape.Points.push_back(transform.map(point));
    }
    drawing.Shapes.push_back(shape);
  }
  // atEnd() is also true after a parse error, so without this check a truncated file would pass
  // for a short drawing.
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  return drawing;
}

// The plot's area: where its horizontal grid lines run, from the top one to
// the bottom one.
QRectF PlotArea(const Drawing& drawing) {
  // Keyed by the left and right ends, so lines of one extent gather under one key. Five grid lines
  // from x 60 to 780 make one entry of five, which outnumbers the short median lines that share
  // their ends with few others.
  std::map<std::pair<double, double>, std::vector<double>> lines;
  for (const Shape& shape : drawing.Shapes) {
    if (shape.Horizontal()) {
      lines[{shape.Points[0].x(), shape.Points[1].x()}].push_back(
          shape.Points[0].y());
    }
  }
  const auto grid = std::max_element(lines.begin(), lines.end(),
                                     [](const auto& a, const auto& b) {
                                       return a.second.size() < b.second.size();
                                     });
  EXPECT_NE(grid, lines.end()) << "no grid";
  // SVG's y grows downwards, so the least y is the top line.
  const auto [top, bottom] =
      std::minmax_element(grid->second.begin(), grid->second.end());
  return {QPointF(grid->first.first, *top),
          QPointF(grid->first.second, *bottom)};
}

struct Case {
  const char* Name;
  const char* Sweep;   // sweep options, beside --csv f.csv --summary m.csv
  int Categories;      // slider positions
  std::size_t Series;  // values of the other axes
  std::vector<std::string> Entries;  // named in the finals chart's legend
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// without it a failure would print the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

class CategoricalCharts : public testing::TestWithParam<Case> {};

const std::vector<std::string> Groups = {
    "Group A range", "Group A quartiles", "Group A median",
    "Group B range", "Group B quartiles", "Group B median"};

std::vector<std::string> With(std::vector<std::string> names) {
  names.insert(names.end(), Groups.begin(), Groups.end());
  return names;
}

TEST_P(CategoricalCharts, DrawEachPositionApartAndNameEverything) {
  const Case& c = GetParam();
  QTemporaryDir folder;
  // The && chain stops at the first command that fails, and its status becomes ExitCode. The sweep
  // runs once: p.svg is drawn by the sweep itself, the other four charts from the CSV files it
  // wrote.
  const Result made =
      Shell(std::string("$LAB sweep --quiet ") + c.Sweep +
                " --seeds 1..6 --generations 60 --csv f.csv --summary m.csv "
                "--plot p.svg && $LAB plot f.csv --out f.svg && "
                "$LAB plot m.csv --out m.svg && "
                "$LAB plot f.csv --out fs.svg --size 400x300 --dpi 150 && "
                "$LAB plot m.csv --out ms.svg --size 400x300 --dpi 150",
            folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  std::set<std::string> finalsColours = {GroupColour(0).name().toStdString(),
                                         GroupColour(1).name().toStdString()};
  // With one series only the two group colours are expected; with more, each series' colour must
  // be drawn as well.
  if (c.Series > 1) {
    for (std::size_t s = 0; s < c.Series; ++s) {
      finalsColours.insert(SeriesColour(s, c.Series).name().toStdString());
    }
  }
  std::set<std::string> endingColours;
  for (std::size_t e = 0; e < 5; ++e) {
    endingColours.insert(EndingColour(e).name().toStdString());
  }
  const struct {
    const char* File;
    const std::set<std::string>& Colours;
    std::vector<std::string> Entries;
  } charts[] = {
      {"p.svg", finalsColours, c.Entries},
      {"f.svg", finalsColours, c.Entries},
      {"m.svg",
       endingColours,
       {"A died out", "B died out", "stood still", "cycled", "ran on"}},
      {"ms.svg",
       endingColours,
       {"A died out", "B died out", "stood still", "cycled", "ran on"}},
      {"fs.svg", finalsColours, c.Entries},
  };
  for (const auto& [file, colours, entries] : charts) {
    const Drawing drawing = Read(folder.filePath(file));
    const QRectF plot = PlotArea(drawing);
    // A plot 600 wide with 5 positions gives each 120.
    const double width = plot.width() / c.Categories;
    // The colours drawn at each position.
    std::vector<std::set<std::string>> drawn(c.Categories);
    for (const Shape& shape : drawing.Shapes) {
      const bool data =
          colours.count(shape.Fill) || colours.count(shape.Stroke);
      if (!data || shape.Points.empty()) {
        continue;
      }
      const auto [least, most] = std::minmax_element(
          shape.Points.begin(), shape.Points.end(),
          [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
      const QPointF middle = (*least + *most) / 2;
      // The margin keeps shapes that overhang the plot's edge by a stroke's width.
      if (!plot.adjusted(-1, -20, 1, 20).contains(middle)) {
        continue;  // the legend's
      }
      // floor, not a plain cast, sends a shape that starts just left of the plot to -1 instead of
      // 0. With the left edge at 50 and a width of 120, a shape from 180 to 280 has both ends in
      // position 1; one reaching 300 ends in position 2 and fails.
      const int from =
          static_cast<int>(std::floor((least->x() - plot.left()) / width));
      const int to =
          static_cast<int>(std::floor((most->x() - plot.left()) / width));
      EXPECT_EQ(from, to) << file << ": a shape in " << shape.Fill << "/"
                          << shape.Stroke << " from x " << least->x() << " to "
                          << most->x();
      // The margin above lets -1 and Categories through, which would index outside the vector.
      if (from == to && from >= 0 && from < c.Categories) {
        drawn[from].insert(colours.count(shape.Fill) ? shape.Fill
                                                     : shape.Stroke);
      }
    }
    for (int at = 0; at < c.Categories; ++at) {
      // Only members of the chart's colours were inserted, so equality means that none is missing
      // here.
      EXPECT_EQ(drawn[at], colours)
          << file << ": not every colour drawn at position " << at;
    }
    for (const std::string& entry : entries) {
      // The whole text must match, so a label cut short with an ellipsis counts as missing.
      EXPECT_TRUE(std::find(drawing.Texts.begin(), drawing.Texts.end(),
                            entry) != drawing.Texts.end())
          << file << ": no legend entry " << entry;
    }
  }
}

// Categories and Series must follow from the options by hand: MixAndRule has one slider position,
// and two mixes times two thresholds make its 4 series. The last argument turns Name into the
// test's suffix, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Designs, CategoricalCharts,
    testing::Values(
        Case{"Slider", "--setup random --size 20 --slider 0..4", 5, 1, Groups},
        Case{"Mix", "--setup mix --mix 30/30,40/20 --size 20 --slider 0,5", 2,
             2, With({"30 % A / 30 % B", "40 % A / 20 % B"})},
        Case{"Sizes", "--setup random --size 16,20,24x16 --slider 2,6", 2, 3,
             With({"16 \u00d7 16", "20 \u00d7 20", "24 \u00d7 16"})},
        Case{"MixAndRule",
             "--setup mix --mix 30/30,40/20 --size 16 --slider 3 "
             "--b-dies-with 3,4",
             1, 4,
             With({"30 % A / 30 % B, B dies with 4",
                   "40 % A / 20 % B, B dies with 3"})}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
