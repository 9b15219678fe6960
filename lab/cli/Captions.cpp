/*
 * Turns the JSON facts of a run or a sweep into the one-line caption of its chart. CaptionOf
 * appends each part in a fixed order: the start, the percentages, the land and rule, the seeds,
 * the clicks and the generations. Most parts appear only where their key is present. A slider key
 * marks a single run and ends the caption early; otherwise the counts of a sweep follow.
 */
#include "Captions.h"

#include <QJsonArray>

#include "InputError.h"
#include "SidecarKeys.h"

namespace {

// JSON numbers are read as doubles, so the cast drops a fraction, and integers are exact up to
// 2^53. A value that is missing or not a number reads as 0, which is why callers test optional
// keys first.
std::string Number(const QJsonValue& value) {
  return std::to_string(static_cast<std::int64_t>(value.toDouble()));
}

// "30,40,50".
std::string CommaJoined(const QJsonValue& values) {
  std::string text;
  for (const QJsonValue value : values.toArray()) {
    text += text.empty() ? "" : ",";
    text += Number(value);
  }
  return text;
}

// "50 x 40" of [50, 40].
std::string SizeText(const QJsonValue& size) {
  const QJsonArray sides = size.toArray();
  return Number(sides[0]) + " x " + Number(sides[1]);
}

// The land's size and the rule's thresholds, where the facts say them
// (where they are not the window's): ", 50 x 40, A survives with 2".
std::string LandAndRule(const QJsonObject& runs) {
  std::string text;
  if (runs.contains(RunsKey::Size)) {
    text += ", " + SizeText(runs[RunsKey::Size]);
  }
  if (runs.contains(RunsKey::Sizes)) {
    std::string sizes;
    for (const QJsonValue size : runs[RunsKey::Sizes].toArray()) {
      sizes += sizes.empty() ? "" : ", ";
      sizes += SizeText(size);
    }
    // One size gives "size 50 x 40", two give "sizes 50 x 40, 100 x 80".
    text += ", " +
            std::string(runs[RunsKey::Sizes].toArray().size() == 1 ? "size "
                                                                   : "sizes ") +
            sizes;
  }
  // A threshold may be one number or a list: [2,3] gives "A survives with 2,3". The list needs its
  // own branch because Number would read an array as 0.
  const auto threshold = [&](const char* key, const char* words) {
    if (runs.contains(key)) {
      text +=
          std::string(", ") + words + " " +
          (runs[key].isArray() ? CommaJoined(runs[key]) : Number(runs[key]));
    }
  };
  threshold(RunsKey::ASurvivesWith, "A survives with");
  threshold(RunsKey::BDiesWith, "B dies with");
  return text;
}

}  // namespace

// Each missing step yields an empty object or value, so a start without land facts gives
// generation 0.
std::int64_t FirstGenerationOf(const QJsonObject& runs) {
  return static_cast<std::int64_t>(runs[RunsKey::Start]
                                       .toObject()[StartKey::LandFacts]
                                       .toObject()[StartKey::Generation]
                                       .toDouble());
}

std::string CaptionOf(const QJsonObject& runs) {
  const QJsonObject start = runs[RunsKey::Start].toObject();
  // A named land file comes first, then land facts, then the set-up's name.
  const std::string land =
      start[StartKey::Land].toString().toLocal8Bit().toStdString();
  // A land that the Python module was given in memory has no file.
  std::string caption =
      !land.empty() ? "land " + Echoed(land)
      : start.contains(StartKey::LandFacts)
          ? "a land at generation " +
                Number(
                    start[StartKey::LandFacts].toObject()[StartKey::Generation])
          : "set-up " + start[StartKey::Setup].toString().toStdString();
  if (runs.contains(RunsKey::APercent)) {
    caption += " (" + Number(runs[RunsKey::APercent]) + " % A, " +
               Number(runs[RunsKey::BPercent]) + " % B)";
  }
  // Mixes are pairs that belong together: [[30,40],[50,20]] gives "(A/B 30/40, 50/20 %)".
  if (runs.contains(RunsKey::Mixes)) {
    std::string pairs;
    for (const QJsonValue pair : runs[RunsKey::Mixes].toArray()) {
      const QJsonArray percents = pair.toArray();
      pairs += (pairs.empty() ? "" : ", ") + Number(percents[0]) + "/" +
               Number(percents[1]);
    }
    caption += " (A/B " + pairs + " %)";
  }
  // Here the two groups' percentages are separate lists, each written out whole.
  if (runs.contains(RunsKey::APercents)) {
    caption += " (A " + CommaJoined(runs[RunsKey::APercents]) + " %, B " +
               CommaJoined(runs[RunsKey::BPercents]) + " %)";
  }
  caption += LandAndRule(runs);
  if (runs.contains(RunsKey::Seed)) {
    caption += ", seed " + Number(runs[RunsKey::Seed]);
  }
  // Seeds are text, and an absent key reads as empty. The single seed above is tested by its key
  // instead, so seed 0 is still named.
  if (!runs[RunsKey::Seeds].toString().isEmpty()) {
    caption += ", seeds " + runs[RunsKey::Seeds].toString().toStdString();
  }
  const auto clicks = start[StartKey::Clicks].toArray().size();
  if (clicks > 0) {
    caption +=
        ", " + std::to_string(clicks) + (clicks == 1 ? " click" : " clicks");
  }
  const std::int64_t first = FirstGenerationOf(runs);
  const auto generations =
      static_cast<std::int64_t>(runs[RunsKey::Generations].toDouble());
  // Generations is a count from the start: 50 from generation 100 gives "generations 100..150".
  // Returning here keeps the run count, shard and merge notes to sweeps.
  if (runs.contains(RunsKey::Slider)) {
    caption += ", slider " + Number(runs[RunsKey::Slider]) + ", generations " +
               std::to_string(first) + ".." +
               std::to_string(first + generations);
    return caption;
  }
  caption += ", " + std::to_string(generations) + " generations, " +
             Number(runs[RunsKey::Runs]) + " runs";
  if (runs.contains(RunsKey::Shard)) {
    const QJsonObject shard = runs[RunsKey::Shard].toObject();
    caption += " (shard " + Number(shard[RunsKey::ShardPart]) + "/" +
               Number(shard[RunsKey::ShardParts]) + ")";
  }
  if (runs.contains(RunsKey::MergedFrom)) {
    caption += " (merged from " +
               std::to_string(runs[RunsKey::MergedFrom].toArray().size()) +
               " parts)";
  }
  return caption;
}
