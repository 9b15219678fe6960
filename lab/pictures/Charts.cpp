#include "Charts.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextDocumentFragment>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "ChartAxes.h"
#include "OutputDevice.h"

namespace {

constexpr int MostPeople = CellCount;
constexpr int SliderPositions = BirthChances + 1;
constexpr double ScreenDpi = 96;
const QColor GroupAColour(255, 0, 0);
const QColor GroupBColour(200, 160,
                          0);  // the window's yellow, darkened for a white page
// Bands strong enough to survive a printer, which drops the palest tints.
constexpr float QuartileOpacity = 0.5F;
constexpr float RangeOpacity = 0.3F;
constexpr double MarkerSize = 4;

void SaveChart(QChart* chart, const ChartLook& look, Output& output,
               const std::string& format) {
  QChartView view(chart);
  view.setRenderHint(QPainter::Antialiasing);
  view.setFrameShape(QFrame::NoFrame);
  // Laid out at the size that the picture has at the screen's resolution,
  // then drawn scaled: at a higher resolution texts and lines grow with it.
  const double scale = look.Dpi / ScreenDpi;
  const QSize laidOut(std::max(1, qRound(look.Size.width() / scale)),
                      std::max(1, qRound(look.Size.height() / scale)));
  view.resize(laidOut);
  // The chart lays out its title, axes and legend only once it is shown and
  // its events are handled; rendered before that it is drawn tiny, its texts
  // cut short.
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
  QApplication::processEvents();
  const QRectF target(QPointF(0, 0), QSizeF(look.Size));
  OutputDevice device(output);
  if (format == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(look.Size);
    svg.setViewBox(target);
    svg.setResolution(look.Dpi);
    svg.setTitle(QTextDocumentFragment::fromHtml(chart->title()).toPlainText());
    QPainter painter;
    if (painter.begin(&svg)) {
      view.render(&painter, target, view.rect(), Qt::IgnoreAspectRatio);
      painter.end();
    }
  } else {
    QImage picture(look.Size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    constexpr double InchesPerMetre = 1 / 0.0254;
    picture.setDotsPerMeterX(qRound(look.Dpi * InchesPerMetre));
    picture.setDotsPerMeterY(qRound(look.Dpi * InchesPerMetre));
    {
      QPainter painter(&picture);
      painter.setRenderHint(QPainter::Antialiasing);
      view.render(&painter, target, view.rect(), Qt::IgnoreAspectRatio);
    }
    picture.save(&device, "PNG");
  }
  device.Check();
  output.Commit();
}

// A chart of the series over the axes, titled with what it shows (or the
// look's title) and which run(s), with the legend below; takes ownership of
// all of them.
QChart* Chart(const QString& what, const std::string& caption,
              const ChartLook& look,
              const std::vector<QAbstractSeries*>& series,
              QAbstractAxis* across, QAbstractAxis* up) {
  auto* chart = new QChart;
  const QString title =
      look.Title.empty() ? what
                         : QString::fromStdString(look.Title).toHtmlEscaped();
  chart->setTitle(title + QStringLiteral("<br><small>") +
                  QString::fromStdString(caption).toHtmlEscaped() +
                  QStringLiteral("</small>"));
  chart->addAxis(across, Qt::AlignBottom);
  chart->addAxis(up, Qt::AlignLeft);
  for (QAbstractSeries* one : series) {
    chart->addSeries(one);
    one->attachAxis(across);
    one->attachAxis(up);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

QValueAxis* PeopleAxis(const QString& title, std::int32_t most) {
  return RoundAxis(title, 0, std::max(most, 1), true, true);
}

QAbstractAxis* GenerationAxis(std::int64_t first, std::int64_t last,
                              bool logX) {
  const QString generation = QStringLiteral("Generation");
  if (logX) {
    return LogGenerationAxis(generation + QStringLiteral(" (logarithmic)"),
                             static_cast<double>(first),
                             static_cast<double>(last));
  }
  return RoundAxis(generation, static_cast<double>(first),
                   static_cast<double>(last), true, false);
}

template <typename Series>
Series* NamedSeries(const QString& name, const QColor& colour) {
  auto* series = new Series;
  series->setName(name);
  series->setColor(colour);
  return series;
}

// A band between two lines, which it then owns, filled with `colour` at
// `opacity`.
QAreaSeries* Band(QLineSeries* high, QLineSeries* low, const QString& name,
                  QColor colour, float opacity) {
  auto* band = new QAreaSeries(high, low);
  high->setParent(band);
  low->setParent(band);
  band->setName(name);
  colour.setAlphaF(opacity);
  band->setBrush(colour);
  band->setPen(Qt::NoPen);
  return band;
}

// A colour for each slider position, round the colour wheel.
QColor SliderColour(int slider) {
  return QColor::fromHsv(slider * 320 / BirthChances, 220, 200);
}

QPen GroupPen(const QColor& colour, int group) {
  QPen pen(colour, 2);
  pen.setStyle(group == 0 ? Qt::SolidLine : Qt::DashLine);
  return pen;
}

// The slider positions as categories, and the place of each position on
// that axis.
struct SliderPlaces {
  QCategoryAxis* Axis;
  std::map<int, double> Place;
};

SliderPlaces SliderCategories(std::vector<int> sliders) {
  std::sort(sliders.begin(), sliders.end());
  sliders.erase(std::unique(sliders.begin(), sliders.end()), sliders.end());
  std::vector<QString> names;
  SliderPlaces places{nullptr, {}};
  for (const int slider : sliders) {
    places.Place[slider] = static_cast<double>(names.size());
    names.push_back(QString::number(slider));
  }
  places.Axis = CategoryAxis(QStringLiteral("Randomness slider"), names);
  return places;
}

// Hides the legend's markers of `series`: a colour named once is enough.
void HideFromLegend(QChart* chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart->legend()->markers(series)) {
    marker->setVisible(false);
  }
}

}  // namespace

PopulationSeries::PopulationSeries(std::int64_t first, std::int64_t last,
                                   bool logX, int columns)
    : first_(first),
      last_(std::max(last, first + 1)),
      logX_(logX),
      groupA_(first, last_, columns,
              logX ? Decimated::Scale::Logarithmic : Decimated::Scale::Linear),
      groupB_(first, last_, columns,
              logX ? Decimated::Scale::Logarithmic : Decimated::Scale::Linear) {
}

void PopulationSeries::Add(std::int64_t generation, std::int32_t groupA,
                           std::int32_t groupB) {
  groupA_.Add(generation, groupA);
  groupB_.Add(generation, groupB);
  most_ = std::max({most_, groupA, groupB});
}

void SavePopulationPlot(const PopulationSeries& series,
                        const std::string& caption, const ChartLook& look,
                        Output& output, const std::string& format) {
  auto* groupA =
      NamedSeries<QLineSeries>(QStringLiteral("Group A"), GroupAColour);
  auto* groupB =
      NamedSeries<QLineSeries>(QStringLiteral("Group B"), GroupBColour);
  for (const auto& [points, line] :
       {std::pair{series.PointsA(), groupA}, {series.PointsB(), groupB}}) {
    for (const Decimated::Point& point : points) {
      line->append(static_cast<double>(point.X), point.Y);
    }
  }
  SaveChart(Chart(QStringLiteral("Populations over the generations"), caption,
                  look, {groupA, groupB},
                  GenerationAxis(series.first_, series.last_, series.logX_),
                  PeopleAxis(QStringLiteral("People"), series.most_)),
            look, output, format);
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

// A band's edge at a category spans the category's middle, so that a
// position alone still shows its band.
void AppendAcross(QLineSeries* edge, double place, double value) {
  constexpr double HalfWidth = 0.3;
  edge->append(place - HalfWidth, value);
  edge->append(place + HalfWidth, value);
}

// One group's median line and its two bands, added to `series`.
void SpreadOf(const std::vector<std::uint64_t>& counts,
              const std::vector<std::uint64_t>& runs,
              const std::map<int, double>& places, const QString& name,
              const QColor& colour, std::vector<QAbstractSeries*>& series) {
  auto* median =
      NamedSeries<QLineSeries>(name + QStringLiteral(" median"), colour);
  median->setPointsVisible(true);
  median->setMarkerSize(MarkerSize);
  std::array<QLineSeries*, 4> edges{};  // least, lower, upper quartile, most
  for (QLineSeries*& edge : edges) {
    edge = new QLineSeries;
  }
  for (const auto& [slider, place] : places) {
    const std::uint64_t count = runs[static_cast<std::size_t>(slider)];
    const std::uint64_t* at =
        counts.data() + static_cast<std::size_t>(slider) * (MostPeople + 1);
    const std::array<double, 4> shares = {0, 0.25, 0.75, 1};
    for (std::size_t i = 0; i < edges.size(); ++i) {
      AppendAcross(edges[i], place, Quantile(at, count, shares[i]));
    }
    median->append(place, Quantile(at, count, 0.5));
  }
  series.push_back(Band(edges[3], edges[0], name + QStringLiteral(" range"),
                        colour, RangeOpacity));
  series.push_back(Band(edges[2], edges[1], name + QStringLiteral(" quartiles"),
                        colour, QuartileOpacity));
  series.push_back(median);
}

}  // namespace

void SaveSweepPlot(const SweepFinals& finals, const std::string& caption,
                   const ChartLook& look, Output& output,
                   const std::string& format) {
  std::vector<int> sliders;
  for (int slider = 0; slider < SliderPositions; ++slider) {
    if (finals.runs_[static_cast<std::size_t>(slider)] > 0) {
      sliders.push_back(slider);
    }
  }
  const SliderPlaces places = SliderCategories(sliders);
  std::vector<QAbstractSeries*> series;
  SpreadOf(finals.countsA_, finals.runs_, places.Place,
           QStringLiteral("Group A"), GroupAColour, series);
  SpreadOf(finals.countsB_, finals.runs_, places.Place,
           QStringLiteral("Group B"), GroupBColour, series);
  SaveChart(Chart(QStringLiteral("Final populations by randomness slider"),
                  caption, look, series, places.Axis,
                  PeopleAxis(QStringLiteral("Final people"), finals.most_)),
            look, output, format);
}

void SaveSpreadPlot(const std::vector<StatsRow>& rows, bool logX,
                    const std::string& caption, const ChartLook& look,
                    Output& output, const std::string& format) {
  // A median line and a quartile band for each position and group, in the
  // order the positions come.
  struct Curve {
    int Slider;
    int Group;
    QLineSeries* Median;
    QLineSeries* Low;
    QLineSeries* High;
  };
  std::vector<Curve> curves;
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int32_t most = 0;
  for (const StatsRow& row : rows) {
    // A logarithmic axis has no place for generation 0.
    if (logX && row.Generation < 1) {
      continue;
    }
    if (curves.empty()) {
      first = last = row.Generation;
    }
    first = std::min(first, row.Generation);
    last = std::max(last, row.Generation);
    for (int group = 0; group < 2; ++group) {
      const PeopleStats& stats = group == 0 ? row.A : row.B;
      most = std::max(most, static_cast<std::int32_t>(std::ceil(stats.Q3)));
      auto at = std::find_if(curves.begin(), curves.end(), [&](const Curve& c) {
        return c.Slider == row.Slider && c.Group == group;
      });
      if (at == curves.end()) {
        auto* median = NamedSeries<QLineSeries>(
            QStringLiteral("Slider %1").arg(row.Slider),
            SliderColour(row.Slider));
        median->setPen(GroupPen(SliderColour(row.Slider), group));
        curves.push_back(
            {row.Slider, group, median, new QLineSeries, new QLineSeries});
        at = curves.end() - 1;
      }
      const auto x = static_cast<double>(row.Generation);
      at->Median->append(x, stats.Median);
      at->Low->append(x, stats.Q1);
      at->High->append(x, stats.Q3);
    }
  }
  std::vector<QAbstractSeries*> series;
  std::vector<QAbstractSeries*> bands;
  for (const Curve& curve : curves) {
    bands.push_back(Band(curve.High, curve.Low, {}, SliderColour(curve.Slider),
                         curve.Group == 0 ? 0.3F : 0.2F));
    series.push_back(bands.back());
  }
  for (const Curve& curve : curves) {
    series.push_back(curve.Median);
  }
  QChart* chart = Chart(
      QStringLiteral("People over the generations: median and quartiles over "
                     "the seeds (group A solid, group B dashed)"),
      caption, look, series, GenerationAxis(first, last, logX),
      PeopleAxis(QStringLiteral("People"), most));
  for (std::size_t i = 0; i < curves.size(); ++i) {
    HideFromLegend(chart, bands[i]);
    if (curves[i].Group != 0) {
      HideFromLegend(chart, curves[i].Median);
    }
  }
  SaveChart(chart, look, output, format);
}

void SaveEndingsPlot(const std::vector<SummaryRow>& rows,
                     const std::string& caption, const ChartLook& look,
                     Output& output, const std::string& format) {
  std::vector<int> sliders;
  for (const SummaryRow& row : rows) {
    sliders.push_back(row.Slider);
  }
  const SliderPlaces places = SliderCategories(sliders);
  std::vector<QAbstractSeries*> series;
  for (std::size_t ending = 0; ending < EndingNames.size(); ++ending) {
    const EndedBecause reason = EndingNames[ending].Reason;
    const bool had = std::any_of(rows.begin(), rows.end(), [&](const auto& r) {
      return r.Ending == reason && r.Count > 0;
    });
    if (!had) {
      continue;
    }
    const QColor colour = QColor::fromHsv(
        static_cast<int>(ending) * 300 / static_cast<int>(EndingNames.size()),
        220, 190);
    auto* share = NamedSeries<QLineSeries>(
        QString::fromLatin1(EndingNames[ending].Name), colour);
    share->setPointsVisible(true);
    share->setMarkerSize(MarkerSize);
    auto* low = new QLineSeries;
    auto* high = new QLineSeries;
    for (const SummaryRow& row : rows) {
      if (row.Ending == reason) {
        const double x = places.Place.at(row.Slider);
        share->append(x, row.Proportion);
        AppendAcross(low, x, row.Wilson.Low);
        AppendAcross(high, x, row.Wilson.High);
      }
    }
    series.push_back(Band(high, low, {}, colour, RangeOpacity));
    series.push_back(share);
  }
  QChart* chart =
      Chart(QStringLiteral("How the runs ended, by randomness slider (95 % "
                           "Wilson bands)"),
            caption, look, series, places.Axis,
            RoundAxis(QStringLiteral("Share of runs"), 0, 1, false, false));
  for (QAbstractSeries* one : series) {
    if (one->type() == QAbstractSeries::SeriesTypeArea) {
      HideFromLegend(chart, one);
    }
  }
  SaveChart(chart, look, output, format);
}

namespace {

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
  estimate->setPen(GroupPen(colour, group));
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
                      const ChartLook& look, Output& output,
                      const std::string& format) {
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
    bands.push_back(Band(curve.High, curve.Low, {}, SliderColour(keys[i].first),
                         keys[i].second == 0 ? 0.3F : 0.2F));
    series.push_back(bands.back());
  }
  for (const SurvivalCurve& curve : curves) {
    series.push_back(curve.Estimate);
  }
  QChart* chart =
      Chart(QStringLiteral("Survival of each group (Kaplan-Meier, 95 % bands; "
                           "group A solid, group B dashed)"),
            caption, look, series, GenerationAxis(first, last, false),
            RoundAxis(QStringLiteral("Share of runs with the group alive"), 0,
                      1, false, false));
  // The legend names each position's colour once.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    HideFromLegend(chart, bands[i]);
    if (keys[i].second != 0) {
      HideFromLegend(chart, curves[i].Estimate);
    }
  }
  SaveChart(chart, look, output, format);
}
