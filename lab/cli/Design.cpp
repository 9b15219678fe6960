#include "Design.h"

#include <QJsonArray>
#include <algorithm>

#include "Numbers.h"
#include "RunBounds.h"
#include "RunPlan.h"
#include "SidecarKeys.h"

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

SweepPlan DesignOf(const QJsonObject& runs) {
  SweepPlan plan;
  plan.Sliders = NumbersOf(runs["sliders"]);
  plan.APercents = NumbersOf(runs["a_percents"]);
  plan.BPercents = NumbersOf(runs["b_percents"]);
  // "A..B" or "A,B,C", as the sweep wrote it; empty for a start without
  // seeds.
  const std::string seeds = runs["seeds"].toString().toStdString();
  const std::size_t dots = seeds.find("..");
  plan.Start.Setup = seeds.empty() ? SetupKind::Empty : SetupKind::Random;
  if (dots != std::string::npos) {
    plan.FirstSeed = static_cast<std::uint32_t>(
        ParseWhole(seeds.substr(0, dots), "the sidecar's seeds", 0, MostSeed));
    plan.LastSeed = static_cast<std::uint32_t>(
        ParseWhole(seeds.substr(dots + 2), "the sidecar's seeds", 0, MostSeed));
  } else if (!seeds.empty()) {
    // Only their number matters here.
    plan.SeedList.resize(
        static_cast<std::size_t>(std::count(seeds.begin(), seeds.end(), ',')) +
        1);
  }
  if (runs.contains("shard")) {
    const QJsonObject shard = runs["shard"].toObject();
    plan.Part =
        Shard{.Index = static_cast<std::int64_t>(shard["part"].toDouble()),
              .Count = static_cast<std::int64_t>(shard["parts"].toDouble())};
  }
  return plan;
}

DesignPoint PointField(const CsvRows& rows, const CsvFields& fields, bool mix) {
  DesignPoint point{.Slider = rows.Whole<int>(fields, 0)};
  if (point.Slider < 0 || point.Slider > BirthChances) {
    rows.Fail("has a slider position outside 0.." +
              std::to_string(BirthChances));
  }
  if (mix) {
    point.APercent = rows.Whole<int>(fields, 1);
    point.BPercent = rows.Whole<int>(fields, 2);
  }
  return point;
}
