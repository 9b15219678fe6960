/*
 * Turns the facts of a sidecar into a sweep's design, and rows of its tables into design points.
 * DesignOf reads the facts; LeadingColumns asks the resulting design which axes are swept and
 * numbers their columns, keeping the first point for the values that do not vary; PointField reads
 * each row by that layout. SeedsAsSpan stands apart: it rewrites only the seeds' text, so that
 * facts can be compared.
 */
#include "Design.h"

#include <QJsonArray>
#include <algorithm>

#include "Numbers.h"
#include "RunBounds.h"
#include "RunPlan.h"
#include "SidecarKeys.h"
#include "SweepPlan.h"

namespace {

// A missing key or a value that is not an array gives an empty list, and an element that is not a
// whole number counts as 0; nothing is thrown here.
std::vector<int> NumbersOf(const QJsonValue& array) {
  std::vector<int> values;
  for (const QJsonValue value : array.toArray()) {
    values.push_back(value.toInt());
  }
  return values;
}

}  // namespace

SweepDesign DesignOf(const QJsonObject& runs) {
  SweepDesign design{.Sliders = NumbersOf(runs[RunsKey::Sliders]),
                     .APercents = NumbersOf(runs[RunsKey::APercents]),
                     .BPercents = NumbersOf(runs[RunsKey::BPercents])};
  if (runs.contains(RunsKey::Mixes)) {
    design.PairedMix = true;
    // Each pair adds one entry to both lists, zeros if it does not hold two numbers, so that the
    // percentages of a pair keep the same place in each.
    for (const QJsonValue pair : runs[RunsKey::Mixes].toArray()) {
      const std::vector<int> percents = NumbersOf(pair);
      design.APercents.push_back(percents.size() == 2 ? percents[0] : 0);
      design.BPercents.push_back(percents.size() == 2 ? percents[1] : 0);
    }
  }
  if (runs.contains(RunsKey::Sizes)) {
    // Recorded sizes replace those the design starts with, rather than being added to them.
    design.Sizes.clear();
    for (const QJsonValue size : runs[RunsKey::Sizes].toArray()) {
      const std::vector<int> sides = NumbersOf(size);
      design.Sizes.push_back(sides.size() == 2 ? LandShape{sides[0], sides[1]}
                                               : LandShape{0, 0});
    }
  }
  if (runs.contains(RunsKey::ASurvivesWith)) {
    design.ASurvivesWith = NumbersOf(runs[RunsKey::ASurvivesWith]);
  }
  if (runs.contains(RunsKey::BDiesWith)) {
    design.BDiesWith = NumbersOf(runs[RunsKey::BDiesWith]);
  }
  // "A..B", "A..B by S" or "A,B,C", as the sweep wrote it (SeedsText);
  // empty for a start without seeds, whose design points make one run
  // each.
  const std::string seeds = runs["seeds"].toString().toStdString();
  const std::size_t dots = seeds.find("..");
  if (dots != std::string::npos) {
    const char* what = "the sidecar's seeds";
    const std::size_t by = seeds.find(" by ", dots);
    const std::int64_t first =
        ParseWhole(seeds.substr(0, dots), what, 0, MostSeed);
    // In "1..9 by 2" the dots are at 1 and " by " at 4, so one character from 3 on is read: "9".
    // Without " by " the length comes out huge, and substr stops at the end of the text.
    const std::int64_t last =
        ParseWhole(seeds.substr(dots + 2, by - (dots + 2)), what, 0, MostSeed);
    // A step reaches from one 32-bit seed to another: its size is at most
    // MostSeed, and zero reaches none. Digits only are read: a downward
    // step's sign apart.
    std::int64_t step = 1;
    if (by != std::string::npos) {
      const bool down = seeds.compare(by + 4, 1, "-") == 0;
      step = ParseWhole(seeds.substr(by + (down ? 5 : 4)), what, 0, MostSeed);
      step = down ? -step : step;
    }
    // "9..1 by -2" has distance -8 and step -2: no remainder and a quotient of 4, so 5 seeds.
    // "1..8 by 2" leaves a remainder and "9..1" runs against its step of 1, so both count 0. The
    // zero test must come first, as it guards the divisions.
    const std::int64_t distance = last - first;
    design.SeedsPerPoint =
        step != 0 && distance % step == 0 && distance / step >= 0
            ? static_cast<std::uint64_t>(distance / step) + 1
            : 0;
  } else if (!seeds.empty()) {
    // A list has one seed more than it has commas: "3,7,12" counts 3.
    design.SeedsPerPoint = static_cast<std::uint64_t>(
                               std::count(seeds.begin(), seeds.end(), ',')) +
                           1;
  }
  if (runs.contains("shard")) {
    const QJsonObject shard = runs["shard"].toObject();
    design.Part =
        Shard{.Index = static_cast<std::int64_t>(shard["part"].toDouble()),
              .Count = static_cast<std::int64_t>(shard["parts"].toDouble())};
  }
  return design;
}

QJsonObject SeedsAsSpan(QJsonObject runs) {
  const std::string seeds = runs[RunsKey::Seeds].toString().toStdString();
  if (seeds.find(',') == std::string::npos) {
    return runs;
  }
  const std::vector<std::int64_t> list =
      ParseList(seeds, "the sidecar's seeds", 0, MostSeed);
  // The first gap sets the step that the others must match. "1,3,5" becomes the span from 1 to 5
  // with step 2, while "1,3,6" and a repeated seed such as "4,4" come back as they were.
  const std::int64_t step = list[1] - list[0];
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (step == 0 || list[i] - list[i - 1] != step) {
      return runs;
    }
  }
  runs[RunsKey::Seeds] =
      QString::fromStdString(SeedSpanText(list.front(), list.back(), step));
  return runs;
}

DesignColumns LeadingColumns(const SweepDesign& design) {
  const SweptAxes axes = AxesOf(design);
  DesignColumns columns;
  const std::vector<DesignPoint> points = DesignPoints(design);
  if (!points.empty()) {
    // An axis that is not swept has the same value at every point, so the first point can supply
    // it. A design without points leaves Fixed at its defaults.
    columns.Fixed = points.front();
  }
  // Column 0 is the slider's. Only swept axes take a number, so the calls below must keep the
  // order of the columns in a row: with the mix and B's threshold swept, they get 1, 2 and 3.
  std::size_t next = 1;
  const auto swept = [&next](bool axis, std::optional<std::size_t>& column) {
    if (axis) {
      column = next++;
    }
  };
  swept(axes.Mix, columns.APercent);
  swept(axes.Mix, columns.BPercent);
  swept(axes.Sizes, columns.Width);
  swept(axes.Sizes, columns.Height);
  swept(axes.ASurvivesWith, columns.ASurvivesWith);
  swept(axes.BDiesWith, columns.BDiesWith);
  return columns;
}

DesignPoint PointField(const CsvRows& rows, const CsvFields& fields,
                       const DesignColumns& columns) {
  // Starts from the fixed values and overwrites those that have a column, so every field of the
  // point is set either way.
  DesignPoint point = columns.Fixed;
  point.Slider = rows.Whole<int>(fields, columns.Slider);
  // Whole accepts any number that fits an int, so the slider's range is checked here; Fail throws,
  // and nothing below sees a position outside it.
  if (point.Slider < 0 || point.Slider > BirthChances) {
    rows.Fail("has a slider position outside 0.." +
              std::to_string(BirthChances));
  }
  if (columns.APercent && columns.BPercent) {
    point.APercent = rows.Whole<int>(fields, *columns.APercent);
    point.BPercent = rows.Whole<int>(fields, *columns.BPercent);
  }
  if (columns.Width && columns.Height) {
    point.Width = rows.Whole<int>(fields, *columns.Width);
    point.Height = rows.Whole<int>(fields, *columns.Height);
  }
  if (columns.ASurvivesWith) {
    point.ASurvivesWith = rows.Whole<int>(fields, *columns.ASurvivesWith);
  }
  if (columns.BDiesWith) {
    point.BDiesWith = rows.Whole<int>(fields, *columns.BDiesWith);
  }
  return point;
}
