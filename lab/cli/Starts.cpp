/*
 * Declares the options that set up the beginning of a run, for the single run and the sweep alike,
 * and builds the JSON on the runs that goes into the sidecars. The option texts are only stored
 * here, to be parsed when a plan is made. The JSON is made later, from the parsed start and the
 * facts of the plan.
 */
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

// `start` is bound by reference and written while the command line is parsed, so it has to outlive
// this call. Its Lists and DefaultSetup are read right here for the help texts, and so must be set
// beforehand.
void AddStartOptions(CLI::App& command, StartText& start,
                     const std::string& landGives) {
  // A name that is not in SetupNameList() is refused by CLI11 during parsing, before a plan is
  // made.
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
  // A run takes one value and a sweep a list, but both go into the same field as text: Lists
  // changes only what the help says.
  const std::string each =
      start.Lists ? " (A..B or A,B,C, each 0..100: an axis of the sweep)"
                  : " (0..100)";
  const char* percents = start.Lists ? "PERCENTS" : "PERCENT";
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
                  "A click on cell X,Y (X 0..width-1, Y 0..height-1, 0..99 "
                  "each at the default size) after the start; repeat for "
                  "more, in order")
      ->type_name("X,Y");
  command
      .add_option("--size", start.Size,
                  start.Lists
                      ? "The land's sizes, W (W x W) or WxH, listed W,WxH,... "
                        "(each side 3..4096; default 100; an axis of the "
                        "sweep; a saved land has its own)"
                      : "The land's size, W (W x W) or WxH (each side "
                        "3..4096; default 100; a saved land has its own)")
      ->type_name(start.Lists ? "SIZES" : "SIZE");
  const std::string thresholds =
      start.Lists ? " (A..B or A,B,C, each 0..9: an axis of the sweep; "
                    "default 3, or a saved land's own)"
                  : " (0..9; default 3, or a saved land's own)";
  command
      .add_option("--a-survives-with", start.ASurvivesWith,
                  "The rule: a group A person lives on with K or more group B "
                  "neighbours, else dies (9: A always dies)" +
                      thresholds)
      ->type_name(start.Lists ? "KS" : "K");
  command
      .add_option("--b-dies-with", start.BDiesWith,
                  "The rule: a group B person dies with K or more group A "
                  "neighbours (0: B always dies, 9: never)" +
                      thresholds)
      ->type_name(start.Lists ? "KS" : "K");
}

QJsonObject SidecarRuns(const Fact& runs, const RunStart& start) {
  QJsonObject json = JsonOf(runs).toObject();
  // Only a start that has the bytes of a land file gets the digest; for other starts the facts are
  // returned as they came.
  if (start.Start && start.StartBytes) {
    // The land as it was read, so that a run can be traced to its start
    // even after the file has changed.
    QJsonObject facts = json[RunsKey::Start].toObject();
    facts[StartKey::LandFile] = FactsOf(*start.StartBytes);
    // toObject() gave a copy, so without storing it back the added digest would be lost.
    json[RunsKey::Start] = facts;
  }
  return json;
}
