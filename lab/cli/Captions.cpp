#include "Captions.h"

#include <QJsonArray>

#include "InputError.h"

namespace {

std::string Number(const QJsonValue& value) {
  return std::to_string(static_cast<std::int64_t>(value.toDouble()));
}

// "30,40,50".
std::string Listed(const QJsonValue& values) {
  std::string text;
  for (const QJsonValue value : values.toArray()) {
    text += text.empty() ? "" : ",";
    text += Number(value);
  }
  return text;
}

}  // namespace

std::int64_t FirstGenerationOf(const QJsonObject& runs) {
  return static_cast<std::int64_t>(runs["start"]
                                       .toObject()["land_facts"]
                                       .toObject()["generation"]
                                       .toDouble());
}

std::string CaptionOf(const QJsonObject& runs) {
  const QJsonObject start = runs["start"].toObject();
  const std::string land = start["land"].toString().toLocal8Bit().toStdString();
  std::string caption =
      land.empty() ? "set-up " + start["setup"].toString().toStdString()
                   : "land " + Echoed(land);
  if (runs.contains("a_percent")) {
    caption += " (" + Number(runs["a_percent"]) + " % A, " +
               Number(runs["b_percent"]) + " % B)";
  }
  if (runs.contains("a_percents")) {
    caption += " (A " + Listed(runs["a_percents"]) + " %, B " +
               Listed(runs["b_percents"]) + " %)";
  }
  if (runs.contains("seed")) {
    caption += ", seed " + Number(runs["seed"]);
  }
  if (!runs["seeds"].toString().isEmpty()) {
    caption += ", seeds " + runs["seeds"].toString().toStdString();
  }
  const auto clicks = start["clicks"].toArray().size();
  if (clicks > 0) {
    caption +=
        ", " + std::to_string(clicks) + (clicks == 1 ? " click" : " clicks");
  }
  const std::int64_t first = FirstGenerationOf(runs);
  const auto generations =
      static_cast<std::int64_t>(runs["generations"].toDouble());
  if (runs.contains("slider")) {
    caption += ", slider " + Number(runs["slider"]) + ", generations " +
               std::to_string(first) + ".." +
               std::to_string(first + generations);
    return caption;
  }
  caption += ", " + std::to_string(generations) + " generations, " +
             Number(runs["runs"]) + " runs";
  if (runs.contains("shard")) {
    const QJsonObject shard = runs["shard"].toObject();
    caption +=
        " (shard " + Number(shard["part"]) + "/" + Number(shard["parts"]) + ")";
  }
  if (runs.contains("merged_from")) {
    caption += " (merged from " +
               std::to_string(runs["merged_from"].toArray().size()) + " parts)";
  }
  return caption;
}
