#include "Design.h"

#include <QJsonArray>
#include <algorithm>

#include "Numbers.h"
#include "RunBounds.h"
#include "RunPlan.h"
#include "SidecarKeys.h"
#include "SweepPlan.h"

namespace {

std::vector<int> NumbersOf(const QJsonValue& array) {
  std::vector<int> values;
  for (const QJsonValue value : array.toArray()) {
    values.push_back(value.toInt());
  }
  return values;
}

}  // namespace

bool HasMix(const QJsonObject& runs) {
  return runs[RunsKey::Start].toObject()[StartKey::Setup].toString() ==
         QString::fromLatin1(NameOf(SetupKind::Mix));
}

SweepDesign DesignOf(const QJsonObject& runs) {
  SweepDesign design{.Sliders = NumbersOf(runs["sliders"]),
                     .APercents = NumbersOf(runs["a_percents"]),
                     .BPercents = NumbersOf(runs["b_percents"])};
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
    const std::int64_t distance = last - first;
    design.SeedsPerPoint =
        step != 0 && distance % step == 0 && distance / step >= 0
            ? static_cast<std::uint64_t>(distance / step) + 1
            : 0;
  } else if (!seeds.empty()) {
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

DesignPoint PointField(const CsvRows& rows, const CsvFields& fields, bool mix) {
  return PointField(
      rows, fields,
      mix ? DesignColumns{.Slider = 0, .APercent = 1, .BPercent = 2}
          : DesignColumns{});
}

DesignPoint PointField(const CsvRows& rows, const CsvFields& fields,
                       const DesignColumns& columns) {
  DesignPoint point{.Slider = rows.Whole<int>(fields, columns.Slider)};
  if (point.Slider < 0 || point.Slider > BirthChances) {
    rows.Fail("has a slider position outside 0.." +
              std::to_string(BirthChances));
  }
  if (columns.APercent && columns.BPercent) {
    point.APercent = rows.Whole<int>(fields, *columns.APercent);
    point.BPercent = rows.Whole<int>(fields, *columns.BPercent);
  }
  return point;
}
