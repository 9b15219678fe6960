#include "Starts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "HelpText.h"
#include "LandFile.h"
#include "Sidecar.h"

namespace {

std::vector<std::string> SetupNamesForTheCommandLine() {
  std::vector<std::string> names;
  for (const SetupName& setup : SetupNames) {
    names.emplace_back(setup.Name);
  }
  return names;
}

// ".rle or .txt".
std::string LandEndings() {
  std::vector<std::string> endings;
  for (const LandFormat& format : LandFormats()) {
    endings.emplace_back(format.Ending);
  }
  return Listed(endings, "or");
}

}  // namespace

void AddStartOptions(CLI::App& command, StartText& start,
                     const std::string& landGives) {
  command
      .add_option("--setup", start.Setup,
                  std::string("The set-up: a button of the window, or mix, "
                              "the lab's own (default: ") +
                      NameOf(start.DefaultSetup) + ")")
      ->check(CLI::IsMember(SetupNamesForTheCommandLine()));
  command
      .add_option("--land", start.Land,
                  "Start from a saved land (" + LandEndings() + "), with " +
                      landGives + ", in place of a set-up")
      ->type_name("FILE");
  const std::string each =
      start.MixLists ? " (A..B or A,B,C, each 0..100: an axis of the sweep)"
                     : " (0..100)";
  const char* percents = start.MixLists ? "PERCENTS" : "PERCENT";
  command
      .add_option(
          "--a", start.APercents,
          "With --setup mix: each cell's chance of group A, in %" + each)
      ->type_name(percents);
  command
      .add_option("--b", start.BPercents,
                  "With --setup mix: each cell's chance of group B, in %" +
                      each + "; --a and --b add up to at most 100")
      ->type_name(percents);
  command
      .add_option("--click", start.Clicks,
                  "A click on cell X,Y (0..99 each) after the start; repeat "
                  "for more, in order")
      ->type_name("X,Y");
}

QJsonObject StartFacts(const RunStart& plan) {
  QJsonObject start;
  start["land"] = QString::fromLocal8Bit(plan.StartFile.c_str());
  if (plan.Start) {
    // The land as it was read, so that a run can be traced to its start
    // even after the file has changed.
    if (plan.StartBytes) {
      start["land_file"] = FactsOf(*plan.StartBytes);
    }
    const RunState& saved = *plan.Start;
    start["land_facts"] =
        QJsonObject{{"generation", static_cast<double>(saved.Generation)},
                    {"group_a", saved.TheLand.PopulationA},
                    {"group_b", saved.TheLand.PopulationB},
                    {"random_state", QString::number(saved.Random.State)},
                    {"birth_threshold", saved.TheLand.BirthThreshold}};
  } else {
    start["setup"] = NameOf(plan.Setup);
  }
  QJsonArray clicks;
  for (const CellClick& click : plan.Clicks) {
    clicks.append(QJsonArray{click.X, click.Y});
  }
  start["clicks"] = clicks;
  return start;
}

QString SeedUse(const RunStart& plan) {
  return SeedsTheSetup(plan)
             ? QStringLiteral("the random set-up")
             : QStringLiteral("the random source after the start");
}
