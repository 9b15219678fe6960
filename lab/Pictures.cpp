#include "Pictures.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include "OutputFile.h"
#include "Replay.h"

namespace {

constexpr int CellPixels = 10;
constexpr QRect ShownPart(0, 0, 465, 401);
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
  return qRgb(0, 0, 0);
}

bool SaveChart(QChart* chart, const QString& path) {
  QChartView view(chart);
  view.setRenderHint(QPainter::Antialiasing);
  view.resize(900, 560);
  return WriteWhole(path, [&](const QString& temporary) {
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
      QSvgGenerator svg;
      svg.setFileName(temporary);
      svg.setSize(view.size());
      svg.setViewBox(QRect(QPoint(0, 0), view.size()));
      svg.setTitle(chart->title());
      QPainter painter;
      if (!painter.begin(&svg)) {
        return false;
      }
      view.render(&painter);
      return painter.end();
    }
    return view.grab().save(temporary, "PNG");
  });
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
bool SaveTwoSeries(const QString& title, QAbstractSeries* groupA,
                   QAbstractSeries* groupB, QValueAxis* across,
                   QValueAxis* people, const QString& path) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->addSeries(groupA);
  chart->addSeries(groupB);
  people->applyNiceNumbers();
  chart->addAxis(across, Qt::AlignBottom);
  chart->addAxis(people, Qt::AlignLeft);
  for (QAbstractSeries* series : {groupA, groupB}) {
    series->attachAxis(across);
    series->attachAxis(people);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  return SaveChart(chart, path);
}

template <typename Series>
Series* NamedSeries(const QString& name, const QColor& colour) {
  auto* series = new Series;
  series->setName(name);
  series->setColor(colour);
  return series;
}

}  // namespace

QImage LandPicture(const Land& land) {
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
  QPainter painter(&picture);
  painter.setPen(QPen(QColor(0, 0, 128), 3));
  painter.drawRect(ShownPart.adjusted(1, 1, -2, -2));
  return picture;
}

bool SavePng(const QImage& picture, const QString& path) {
  return WriteWhole(path, [&](const QString& temporary) {
    return picture.save(temporary, "PNG");
  });
}

bool SavePopulationPlot(const std::vector<GenerationRow>& rows,
                        const QString& path) {
  auto* groupA =
      NamedSeries<QLineSeries>(QStringLiteral("Group A"), GroupAColour);
  auto* groupB =
      NamedSeries<QLineSeries>(QStringLiteral("Group B"), GroupBColour);
  std::int32_t most = 1;
  for (const GenerationRow& row : rows) {
    groupA->append(row.Generation, row.GroupA);
    groupB->append(row.Generation, row.GroupB);
    most = std::max({most, row.GroupA, row.GroupB});
  }
  const int last = rows.empty() ? 1 : std::max(1, rows.back().Generation);
  return SaveTwoSeries(QStringLiteral("Populations over the generations"),
                       groupA, groupB,
                       Axis(QStringLiteral("Generation"), 0, last),
                       Axis(QStringLiteral("People"), 0, most), path);
}

bool SaveSweepPlot(const std::vector<SweepRow>& rows, const QString& path) {
  auto* groupA =
      NamedSeries<QScatterSeries>(QStringLiteral("Group A"), GroupAColour);
  auto* groupB =
      NamedSeries<QScatterSeries>(QStringLiteral("Group B"), GroupBColour);
  groupA->setMarkerSize(8);
  groupB->setMarkerSize(8);
  std::int32_t most = 1;
  for (const SweepRow& row : rows) {
    groupA->append(row.Slider, row.FinalA);
    groupB->append(row.Slider, row.FinalB);
    most = std::max({most, row.FinalA, row.FinalB});
  }
  auto* slider = Axis(QStringLiteral("Randomness slider"), -0.5, 10.5);
  slider->setTickType(QValueAxis::TicksDynamic);
  slider->setTickAnchor(0);
  slider->setTickInterval(1);
  return SaveTwoSeries(QStringLiteral("Final populations by randomness slider"),
                       groupA, groupB, slider,
                       Axis(QStringLiteral("Final people"), 0, most), path);
}
