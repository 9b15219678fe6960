/*
 * Draws the two groups' populations over the generations as one line each, from points that the
 * series has already thinned out. Both lines are made and filled first, and only then are those
 * kept that the look asks for. The axes come from the series' own range and highest count, so they
 * stay the same whichever groups are drawn.
 */
#include <QLineSeries>

#include <algorithm>

#include "ChartColours.h"
#include "ChartFrame.h"
#include "Charts.h"

void SavePopulationPlot(const PopulationSeries& series,
                        const std::string& caption, const ChartLook& look,
                        Output& output, const std::string& format) {
  auto* groupA =
      NamedSeries<QLineSeries>(QStringLiteral("Group A"), GroupColour(0));
  auto* groupB =
      NamedSeries<QLineSeries>(QStringLiteral("Group B"), GroupColour(1));
  for (const auto& [points, line] :
       {std::pair{series.PointsA(), groupA}, {series.PointsB(), groupB}}) {
    for (const Decimated::Point& point : points) {
      line->append(static_cast<double>(point.X), point.Y);
    }
  }
  std::vector<QAbstractSeries*> lines;
  for (const auto& [line, group] : {std::pair{groupA, 0}, {groupB, 1}}) {
    if (look.Drawn(group)) {
      lines.push_back(line);
    } else {
      // Never handed to the chart, this line has no other owner to free it.
      delete line;
    }
  }
  SaveChart(
      Chart(QStringLiteral("Populations over the generations"), caption, look,
            lines, GenerationAxis(series.first_, series.last_, series.logX_),
            PeopleAxis(QStringLiteral("People"), series.most_)),
      look, output, format);
}
