#include "Starts.h"

#include <QJsonObject>

#include "HelpText.h"
#include "LandFile.h"
#include "Sidecar.h"
#include "SidecarKeys.h"

namespace {

// ".rle or .txt".
std::string LandEndings() {
  std::vector<std::string> endings;
  for (const LandFormat& format : LandFormats()) {
    endings.emplace_back(format.Ending);
  }
  return SentenceList(endings, "or");
}

}  // namespace

void AddStartOptions(CLI::App& command, StartText& start,
                     const std::string& landGives) {
  command
      .add_option("--setup", start.Setup,
                  std::string("The set-up: a button of the window, or mix, "
                              "the lab's own (default: ") +
                      NameOf(start.DefaultSetup) + ")")
      ->check(CLI::IsMember(SetupNameList()));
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

QJsonObject SidecarRuns(const Fact& runs, const RunStart& start) {
  QJsonObject json = JsonOf(runs).toObject();
  if (start.Start && start.StartBytes) {
    // The land as it was read, so that a run can be traced to its start
    // even after the file has changed.
    QJsonObject facts = json[RunsKey::Start].toObject();
    facts[StartKey::LandFile] = FactsOf(*start.StartBytes);
    json[RunsKey::Start] = facts;
  }
  return json;
}
