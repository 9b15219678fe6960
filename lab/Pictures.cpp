/*
 * Draws lands as pixel images and results as charts, and writes both through an Output.
 * CellsPicture paints the land, which ShownPicture crops and LandPicture outlines.
 * PopulationSeries and SweepFinals gather results row by row; their Save functions turn them into
 * Qt series, which SaveTwoSeries puts on axes and SaveChart renders. Wherever a file is written,
 * the device's Check comes before Commit, so an error thrown there leaves the output uncommitted.
 */
#include "Pictures.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include "Numbers.h"
#include "OutputDevice.h"

namespace {

constexpr int CellPixels = 10;
// At 10 pixels a cell this is 46 columns and half of the next, and 40 rows and one pixel of the
// next.
constexpr QRect ShownPart(0, 0, 465, 401);
constexpr QSize ChartSize(900, 560);
constexpr int MostPeople = CellCount;
constexpr int SliderPositions = 11;
const QColor GroupAColour(255, 0, 0);
const QColor GroupBColour(200, 160,
                          0);  // the window's yellow, darkened for a white page

QRgb CellColour(CellState state) {
  switch (state) {
    case CellState::Empty:
      return qRgb(128, 128, 128);
    case CellState::GroupA:
      return qRgb(255, 0, 0);
    case CellState::GroupB:
      return qRgb(255, 255, 0);
  }
  // Reached only by a value outside the enum, which comes out black.
  return qRgb(0, 0, 0);
}

void SaveChart(QChart* chart, Output& output, const std::string& format) {
  // The view takes ownership of the chart, so the chart, its series and its axes are gone when
  // this function returns.
  QChartView view(chart);
  view.setRenderHint(QPainter::Antialiasing);
  view.resize(ChartSize);
  // The chart lays out its title, axes and legend only once it is shown and
  // its events are handled; rendered before that it is drawn tiny, its texts
  // cut short.
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
  QApplication::processEvents();
  OutputDevice device(output);
  if (format == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(view.size());
    // The view box equals the size, so one SVG unit is one pixel of the view.
    svg.setViewBox(QRect(QPoint(0, 0), view.size()));
    svg.setTitle(chart->title());
    QPainter painter;
    if (painter.begin(&svg)) {
      view.render(&painter);
      // Ending the painter finishes the SVG text, so it must come before Check.
      painter.end();
    }
  } else {
    view.grab().save(&device, "PNG");
  }
  device.Check();
  output.Commit();
}

QValueAxis* Axis(const QString& title, double low, double high) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(low, high);
  axis->setLabelFormat(QStringLiteral("%d"));
  return axis;
}

// A chart of the two groups' series over the axes, with the legend below;
// takes ownership of all of them.
void SaveTwoSeries(const QString& title, QAbstractSeries* groupA,
                   QAbstractSeries* groupB, QValueAxis* across,
                   QValueAxis* people, Output& output,
                   const std::string& format) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->addSeries(groupA);
  chart->addSeries(groupB);
  // Rounds only the people axis out to even tick values; the axis across keeps its exact range.
  people->applyNiceNumbers();
  chart->addAxis(across, Qt::AlignBottom);
  chart->addAxis(people, Qt::AlignLeft);
  // A series can be attached only to an axis when the chart already holds both, so this follows
  // the adds.
  for (QAbstractSeries* series : {groupA, groupB}) {
    series->attachAxis(across);
    series->attachAxis(people);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  SaveChart(chart, output, format);
}

template <typename Series>
Series* NamedSeries(const QString& name, const QColor& colour) {
  // Has no owner until it is added to a chart.
  auto* series = new Series;
  series->setName(name);
  series->setColor(colour);
  return series;
}

}  // namespace

QImage CellsPicture(const Land& land) {
  QImage picture(LandSize * CellPixels, LandSize * CellPixels,
                 QImage::Format_RGB32);
  for (int x = 0; x < LandSize; ++x) {
    for (int y = 0; y < LandSize; ++y) {
      const QRgb colour = CellColour(CurrentCell(land, x, y));
      for (int dy = 0; dy < CellPixels; ++dy) {
        auto* line =
            reinterpret_cast<QRgb*>(picture.scanLine(y * CellPixels + dy));
        std::fill(line + x * CellPixels, line + (x + 1) * CellPixels, colour);
      }
    }
  }
  return picture;
}

QImage ShownPicture(const Land& land) {
  return CellsPicture(land).copy(ShownPart);
}

QImage LandPicture(const Land& land) {
  QImage picture = CellsPicture(land);
  QPainter painter(&picture);
  painter.setPen(QPen(QColor(0, 0, 128), 3));
  // The 3-pixel pen reaches one pixel to either side of its line. The lines run at 1 and 463
  // across and at 1 and 399 down, so the outline covers 0 to 464 and 0 to 400, just within the
  // shown part.
  painter.drawRect(ShownPart.adjusted(1, 1, -2, -2));
  return picture;
}

// Where the path's ending starts, dot included, or the path's size if it has none. A dot before
// the last slash belongs to a folder: "out.d/run" gives 9, its full length.
std::size_t EndingAt(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash)
             ? dot
             : path.size();
}

std::string PictureFormat(const std::string& path, const std::string& option,
                          bool svgToo) {
  const std::size_t dot = EndingAt(path);
  std::string ending = dot < path.size() ? path.substr(dot + 1) : "";
  // Case is ignored, so "a.PNG" gives "png". tolower is undefined for negative characters, hence
  // the unsigned char.
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ending == "png" || (svgToo && ending == "svg")) {
    return ending;
  }
  throw LabError(option + ": '" + Shown(path) + "' should end in .png" +
                 (svgToo ? " or .svg" : ""));
}

void SavePng(const QImage& picture, Output& output) {
  OutputDevice device(output);
  picture.save(&device, "PNG");
  device.Check();
  output.Commit();
}

// At least 1, so that a run of no generations still gets an axis with some length. The groups'
// members are built from last_, which must therefore be declared before them.
PopulationSeries::PopulationSeries(std::int64_t generations)
    : last_(std::max<std::int64_t>(1, generations)),
      groupA_(0, last_, ChartSize.width()),
      groupB_(0, last_, ChartSize.width()) {}

void PopulationSeries::Add(std::int64_t generation, std::int32_t groupA,
                           std::int32_t groupB) {
  groupA_.Add(generation, groupA);
  groupB_.Add(generation, groupB);
  // The peak of both groups over all rows added, which sets the height of the people axis.
  most_ = std::max({most_, groupA, groupB});
}

void SavePopulationPlot(const PopulationSeries& series, Output& output,
                        const std::string& format) {
  auto* groupA =
      NamedSeries<QLineSeries>(QStringLiteral("Group A"), GroupAColour);
  auto* groupB =
      NamedSeries<QLineSeries>(QStringLiteral("Group B"), GroupBColour);
  for (const Decimated::Point& point : series.groupA_.Points()) {
    groupA->append(static_cast<double>(point.X), point.Y);
  }
  for (const Decimated::Point& point : series.groupB_.Points()) {
    groupB->append(static_cast<double>(point.X), point.Y);
  }
  SaveTwoSeries(
      QStringLiteral("Populations over the generations"), groupA, groupB,
      Axis(QStringLiteral("Generation"), 0, static_cast<double>(series.last_)),
      Axis(QStringLiteral("People"), 0, series.most_), output, format);
}

// One flag for each slider position and number of people, 0 to MostPeople inclusive, hence the +
// 1. The size stays the same however many rows are added.
SweepFinals::SweepFinals()
    : seenA_(SliderPositions * (MostPeople + 1)),
      seenB_(SliderPositions * (MostPeople + 1)) {}

void SweepFinals::Add(const SweepRow& row) {
  // The flags of one slider position lie together: slider 2 with 7 people is 2 * (MostPeople + 1)
  // + 7. People are clamped into range; the slider is not, and must be 0 to 10.
  const auto at = [&](std::int32_t people) {
    return static_cast<std::size_t>(row.Slider) * (MostPeople + 1) +
           static_cast<std::size_t>(std::clamp(people, 0, MostPeople));
  };
  seenA_[at(row.FinalA)] = true;
  seenB_[at(row.FinalB)] = true;
  most_ = std::max({most_, row.FinalA, row.FinalB});
}

void SaveSweepPlot(const SweepFinals& finals, Output& output,
                   const std::string& format) {
  auto* groupA =
      NamedSeries<QScatterSeries>(QStringLiteral("Group A"), GroupAColour);
  auto* groupB =
      NamedSeries<QScatterSeries>(QStringLiteral("Group B"), GroupBColour);
  groupA->setMarkerSize(8);
  groupB->setMarkerSize(8);
  // A set flag gives one marker, however many runs ended at that point.
  for (int slider = 0; slider < SliderPositions; ++slider) {
    for (int people = 0; people <= MostPeople; ++people) {
      const std::size_t at =
          static_cast<std::size_t>(slider) * (MostPeople + 1) +
          static_cast<std::size_t>(people);
      if (finals.seenA_[at]) {
        groupA->append(slider, people);
      }
      if (finals.seenB_[at]) {
        groupB->append(slider, people);
      }
    }
  }
  // Half a step of room at each side keeps the markers at 0 and 10 off the edges. Ticks counted
  // from 0 in steps of 1 then fall on the slider's positions.
  auto* slider = Axis(QStringLiteral("Randomness slider"), -0.5, 10.5);
  slider->setTickType(QValueAxis::TicksDynamic);
  slider->setTickAnchor(0);
  slider->setTickInterval(1);
  SaveTwoSeries(QStringLiteral("Final populations by randomness slider"),
                groupA, groupB, slider,
                Axis(QStringLiteral("Final people"), 0, finals.most_), output,
                format);
}
