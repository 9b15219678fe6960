/*
 * Turns the start options of a command line into a RunPlan, and describes that plan again as JSON
 * for sidecars and as words for captions. ParseStart leaves the plan with either a loaded land or
 * a named set-up, and the two describing functions branch on plan.Start to tell which. Their
 * `land` argument must be the path the plan was parsed from, as they do not check that the two
 * agree.
 */
#include "Starts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "LandFile.h"
#include "Numbers.h"
#include "Sidecar.h"

namespace {

CellClick ParseClick(const std::string& text) {
  // The split is at the first comma: "3,5" gives X 3 and Y 5, while "3,5,7" passes "5,7" on to
  // ParseWhole as the Y text.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    throw LabError("--click: expected X,Y, got '" + Shown(text) + "'");
  }
  constexpr std::int64_t Last = LandSize - 1;
  return {
      static_cast<int>(ParseWhole(text.substr(0, comma), "--click", 0, Last)),
      static_cast<int>(ParseWhole(text.substr(comma + 1), "--click", 0, Last))};
}

}  // namespace

RunPlan ParseStart(const std::string& land, const std::string& setup,
                   const std::vector<std::string>& clicks,
                   const char* defaultSetup) {
  RunPlan plan;
  if (!land.empty()) {
    if (!setup.empty()) {
      throw LabError("--land starts from a saved land: it takes no --setup");
    }
    plan.Start = LoadLandFile(land, "--land");
  }
  // With --land, `setup` is empty here, so the default name is looked up even then and has to be a
  // known one; its kind is dropped below in favour of Empty.
  const std::string name = setup.empty() ? defaultSetup : setup;
  const auto found =
      std::find_if(SetupNames.begin(), SetupNames.end(),
                   [&](const SetupName& known) { return name == known.Name; });
  if (found == SetupNames.end()) {
    throw LabError("--setup: '" + Shown(name) + "' is no set-up");
  }
  plan.Setup = plan.Start ? SetupKind::Empty : found->Kind;
  for (const std::string& click : clicks) {
    plan.Clicks.push_back(ParseClick(click));
  }
  return plan;
}

QJsonObject StartFacts(const std::string& land, const RunPlan& plan) {
  QJsonObject start;
  start["land"] = QString::fromLocal8Bit(land.c_str());
  if (plan.Start) {
    // The land as it was read, so that a run can be traced to its start
    // even after the file has changed.
    start["land_file"] = FileFacts(land, false);
    const SavedLand& saved = *plan.Start;
    // The random state is stored as text because many JSON readers hold numbers as doubles, which
    // are exact for whole numbers only up to 2^53; a rounded state could not restart the same run.
    start["land_facts"] =
        QJsonObject{{"generation", static_cast<double>(saved.Generation)},
                    {"group_a", saved.TheLand.PopulationA},
                    {"group_b", saved.TheLand.PopulationB},
                    {"random_state", QString::number(saved.Random.State)},
                    {"birth_threshold", saved.TheLand.BirthThreshold}};
  } else {
    for (const SetupName& name : SetupNames) {
      if (name.Kind == plan.Setup) {
        start["setup"] = name.Name;
      }
    }
  }
  QJsonArray clicks;
  for (const CellClick& click : plan.Clicks) {
    clicks.append(QJsonArray{click.X, click.Y});
  }
  start["clicks"] = clicks;
  return start;
}

std::string StartCaption(const std::string& land, const RunPlan& plan,
                         bool withSeed) {
  std::string caption;
  if (plan.Start) {
    caption = "land " + Shown(land);
  } else {
    for (const SetupName& name : SetupNames) {
      if (name.Kind == plan.Setup) {
        caption = std::string("set-up ") + name.Name;
      }
    }
    // A caller that covers many seeds passes false and adds its own range, as Sweep does.
    if (withSeed && plan.Setup == SetupKind::Random) {
      caption += ", seed " + std::to_string(plan.Seed);
    }
  }
  if (!plan.Clicks.empty()) {
    caption += ", " + std::to_string(plan.Clicks.size()) +
               (plan.Clicks.size() == 1 ? " click" : " clicks");
  }
  return caption;
}
