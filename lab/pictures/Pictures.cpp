#include "Pictures.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextDocumentFragment>
#include <QValueAxis>

#include <array>
#include <cmath>
#include <tuple>

#include "InputError.h"
#include "OutputDevice.h"
#include "PathEnding.h"

namespace {

constexpr int CellPixels = 10;
constexpr QRect ShownPart(0, 0, 465, 401);
constexpr QSize ChartSize(900, 560);
constexpr int MostPeople = CellCount;
constexpr int SliderPositions = BirthChances + 1;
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

void SaveChart(QChart* chart, Output& output, const std::string& format) {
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
    svg.setViewBox(QRect(QPoint(0, 0), view.size()));
    svg.setTitle(QTextDocumentFragment::fromHtml(chart->title()).toPlainText());
    QPainter painter;
    if (painter.begin(&svg)) {
      view.render(&painter);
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

// A chart of the series over the axes, titled with what it shows and which
// run(s), with the legend below; takes ownership of all of them.
QChart* Chart(const QString& what, const std::string& caption,
              const std::vector<QAbstractSeries*>& series,
              QAbstractAxis* across, QValueAxis* people) {
  auto* chart = new QChart;
  chart->setTitle(what + QStringLiteral("<br><small>") +
                  QString::fromStdString(caption).toHtmlEscaped() +
                  QStringLiteral("</small>"));
  people->applyNiceNumbers();
  chart->addAxis(across, Qt::AlignBottom);
  chart->addAxis(people, Qt::AlignLeft);
  for (QAbstractSeries* one : series) {
    chart->addSeries(one);
    one->attachAxis(across);
    one->attachAxis(people);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

template <typename Series>
Series* NamedSeries(const QString& name, const QColor& colour) {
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
  painter.drawRect(ShownPart.adjusted(1, 1, -2, -2));
  return picture;
}

std::string PictureFormat(const std::string& path, const std::string& option,
                          bool svgToo) {
  const std::size_t dot = EndingAt(path);
  std::string ending = dot < path.size() ? path.substr(dot + 1) : "";
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ending == "png" || (svgToo && ending == "svg")) {
    return ending;
  }
  throw InputError(option + ": '" + Echoed(path) + "' should end in .png" +
                   (svgToo ? " or .svg" : ""));
}

void SavePng(const QImage& picture, Output& output) {
  OutputDevice device(output);
  picture.save(&device, "PNG");
  device.Check();
  output.Commit();
}

PopulationSeries::PopulationSeries(std::int64_t first, std::int64_t last)
    : first_(first),
      last_(std::max(last, first + 1)),
      groupA_(first, last_, ChartSize.width()),
      groupB_(first, last_, ChartSize.width()) {}

void PopulationSeries::Add(std::int64_t generation, std::int32_t groupA,
                           std::int32_t groupB) {
  groupA_.Add(generation, groupA);
  groupB_.Add(generation, groupB);
  most_ = std::max({most_, groupA, groupB});
}

void SavePopulationPlot(const PopulationSeries& series,
                        const std::string& caption, bool logX, Output& output,
                        const std::string& format) {
  auto* groupA =
      NamedSeries<QLineSeries>(QStringLiteral("Group A"), GroupAColour);
  auto* groupB =
      NamedSeries<QLineSeries>(QStringLiteral("Group B"), GroupBColour);
  for (const auto& [kept, line] :
       {std::pair{&series.groupA_, groupA}, {&series.groupB_, groupB}}) {
    for (const Decimated::Point& point : kept->Points()) {
      // A logarithmic axis has no place for generation 0.
      if (!logX || point.X > 0) {
        line->append(static_cast<double>(point.X), point.Y);
      }
    }
  }
  QAbstractAxis* across = nullptr;
  const QString generation = QStringLiteral("Generation");
  if (logX) {
    auto* axis = new QLogValueAxis;
    axis->setTitleText(generation + QStringLiteral(" (logarithmic)"));
    axis->setBase(10);
    axis->setLabelFormat(QStringLiteral("%g"));
    axis->setRange(
        static_cast<double>(std::max<std::int64_t>(1, series.first_)),
        static_cast<double>(series.last_));
    across = axis;
  } else {
    across = Axis(generation, static_cast<double>(series.first_),
                  static_cast<double>(series.last_));
  }
  SaveChart(Chart(QStringLiteral("Populations over the generations"), caption,
                  {groupA, groupB}, across,
                  Axis(QStringLiteral("People"), 0, series.most_)),
            output, format);
}

SweepFinals::SweepFinals()
    : countsA_(SliderPositions * (MostPeople + 1)),
      countsB_(SliderPositions * (MostPeople + 1)),
      runs_(SliderPositions) {}

void SweepFinals::Add(const SweepRow& row) {
  const auto at = [&](std::int32_t people) {
    return static_cast<std::size_t>(row.Slider) * (MostPeople + 1) +
           static_cast<std::size_t>(std::clamp(people, 0, MostPeople));
  };
  ++countsA_[at(row.FinalA)];
  ++countsB_[at(row.FinalB)];
  ++runs_[static_cast<std::size_t>(row.Slider)];
  most_ = std::max({most_, row.FinalA, row.FinalB});
}

namespace {

// The people at fraction `share` (0..1) of a slider's sorted finals.
double Quantile(const std::uint64_t* counts, std::uint64_t runs, double share) {
  const auto rank = static_cast<std::uint64_t>(
      std::llround(share * static_cast<double>(runs - 1)));
  std::uint64_t seen = 0;
  for (int people = 0; people <= MostPeople; ++people) {
    seen += counts[people];
    if (seen > rank) {
      return people;
    }
  }
  return MostPeople;
}

// One group's median line and its two bands, added to `series`.
void SpreadOf(const std::vector<std::uint64_t>& counts,
              const std::vector<std::uint64_t>& runs, const QString& name,
              const QColor& colour, std::vector<QAbstractSeries*>& series) {
  auto* median =
      NamedSeries<QLineSeries>(name + QStringLiteral(" median"), colour);
  median->setPointsVisible(true);
  std::array<QLineSeries*, 4> edges{};  // least, lower, upper quartile, most
  for (QLineSeries*& edge : edges) {
    edge = new QLineSeries;
  }
  for (int slider = 0; slider < SliderPositions; ++slider) {
    const std::uint64_t count = runs[static_cast<std::size_t>(slider)];
    if (count == 0) {
      continue;
    }
    const std::uint64_t* at =
        counts.data() + static_cast<std::size_t>(slider) * (MostPeople + 1);
    const std::array<double, 4> shares = {0, 0.25, 0.75, 1};
    for (std::size_t i = 0; i < edges.size(); ++i) {
      edges[i]->append(slider, Quantile(at, count, shares[i]));
    }
    median->append(slider, Quantile(at, count, 0.5));
  }
  for (const auto& [low, high, opacity, label] :
       {std::tuple{edges[0], edges[3], 0.18F, QStringLiteral(" range")},
        std::tuple{edges[1], edges[2], 0.35F, QStringLiteral(" quartiles")}}) {
    auto* band = new QAreaSeries(high, low);
    // An area series does not own its edges.
    high->setParent(band);
    low->setParent(band);
    band->setName(name + label);
    QColor fill = colour;
    fill.setAlphaF(opacity);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    series.push_back(band);
  }
  series.push_back(median);
}

}  // namespace

void SaveSweepPlot(const SweepFinals& finals, const std::string& caption,
                   Output& output, const std::string& format) {
  std::vector<QAbstractSeries*> series;
  SpreadOf(finals.countsA_, finals.runs_, QStringLiteral("Group A"),
           GroupAColour, series);
  SpreadOf(finals.countsB_, finals.runs_, QStringLiteral("Group B"),
           GroupBColour, series);
  auto* slider = Axis(QStringLiteral("Randomness slider"), -0.5, 10.5);
  slider->setTickType(QValueAxis::TicksDynamic);
  slider->setTickAnchor(0);
  slider->setTickInterval(1);
  SaveChart(Chart(QStringLiteral("Final populations by randomness slider"),
                  caption, series, slider,
                  Axis(QStringLiteral("Final people"), 0, finals.most_)),
            output, format);
}

namespace {

// A colour for each slider position, round the colour wheel.
QColor SliderColour(int slider) {
  return QColor::fromHsv(slider * 320 / BirthChances, 220, 200);
}

// One group's curve at one position, as steps, with its band.
struct SurvivalCurve {
  QLineSeries* Estimate;
  QLineSeries* Low;
  QLineSeries* High;
};

SurvivalCurve CurveOf(int slider, int group, std::int64_t first) {
  const QColor colour = SliderColour(slider);
  auto* estimate =
      NamedSeries<QLineSeries>(QStringLiteral("Slider %1").arg(slider), colour);
  QPen pen(colour, 2);
  pen.setStyle(group == 0 ? Qt::SolidLine : Qt::DashLine);
  estimate->setPen(pen);
  SurvivalCurve curve{estimate, new QLineSeries, new QLineSeries};
  for (QLineSeries* line : {curve.Estimate, curve.Low, curve.High}) {
    line->append(static_cast<double>(first), 1);
  }
  return curve;
}

// The curve steps down at `row`'s generation; an undefined interval is
// drawn as none.
void StepTo(const SurvivalCurve& curve, const SurvivalRow& row) {
  const auto x = static_cast<double>(row.Generation);
  const double y = row.Survival;
  for (const auto& [line, value] :
       {std::pair{curve.Estimate, y}, std::pair{curve.Low, row.Low.value_or(y)},
        std::pair{curve.High, row.High.value_or(y)}}) {
    line->append(x, line->at(line->count() - 1).y());
    line->append(x, value);
  }
}

}  // namespace

void SaveSurvivalPlot(const std::vector<int>& sliders,
                      const std::vector<SurvivalRow>& rows, std::int64_t first,
                      std::int64_t last, const std::string& caption,
                      Output& output, const std::string& format) {
  // A curve for every position and group, those that nobody died out of
  // too: they stay at 1.
  std::vector<SurvivalCurve> curves;
  std::vector<std::pair<int, int>> keys;  // slider and group of each
  for (const int slider : sliders) {
    for (int group = 0; group < static_cast<int>(GroupNames.size()); ++group) {
      keys.emplace_back(slider, group);
      curves.push_back(CurveOf(slider, group, first));
    }
  }
  for (const SurvivalRow& row : rows) {
    const auto at =
        std::find(keys.begin(), keys.end(), std::pair{row.Slider, row.Group});
    if (at != keys.end()) {
      StepTo(curves[static_cast<std::size_t>(at - keys.begin())], row);
    }
  }
  std::vector<QAbstractSeries*> series;
  std::vector<QAbstractSeries*> bands;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const SurvivalCurve& curve = curves[i];
    for (QLineSeries* line : {curve.Estimate, curve.Low, curve.High}) {
      line->append(static_cast<double>(last), line->at(line->count() - 1).y());
    }
    auto* band = new QAreaSeries(curve.High, curve.Low);
    curve.High->setParent(band);
    curve.Low->setParent(band);
    QColor fill = SliderColour(keys[i].first);
    fill.setAlphaF(keys[i].second == 0 ? 0.16F : 0.08F);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    bands.push_back(band);
    series.push_back(band);
  }
  for (const SurvivalCurve& curve : curves) {
    series.push_back(curve.Estimate);
  }
  QValueAxis* share =
      Axis(QStringLiteral("Share of runs with the group alive"), 0, 1);
  share->setLabelFormat(QStringLiteral("%.1f"));
  QChart* chart =
      Chart(QStringLiteral("Survival of each group (Kaplan-Meier, 95 % bands; "
                           "group A solid, group B dashed)"),
            caption, series,
            Axis(QStringLiteral("Generation"), static_cast<double>(first),
                 static_cast<double>(std::max(last, first + 1))),
            share);
  // The legend names each position's colour once.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    for (QAbstractSeries* hidden :
         {bands[i], static_cast<QAbstractSeries*>(curves[i].Estimate)}) {
      if (hidden == curves[i].Estimate && keys[i].second == 0) {
        continue;
      }
      for (QLegendMarker* marker : chart->legend()->markers(hidden)) {
        marker->setVisible(false);
      }
    }
  }
  SaveChart(chart, output, format);
}
