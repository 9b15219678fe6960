// A sweep interrupted as a batch system or a user interrupts it leaves its
// complete rows in FILE.partial, and --resume with the same arguments ends
// with the bytes of the sweep that ran through.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "LabProgram.h"

namespace {

// The step rows carry whole and real measures.
std::string Sweep(const std::string& files) {
  return std::string(
             "$LAB sweep --quiet --slider 4,9 --seeds 1..150 --every 700 "
             "--measures persistence,order,segregation --generations ") +
         InterruptedGenerations + " " + files;
}

struct Interruption {
  const char* Name;
  // What ends $lab, the sweep in the background, once some rows are in.
  const char* Signal;
  int Status;  // the sweep's
};

void PrintTo(const Interruption& c, std::ostream* out) { *out << c.Name; }

class Interrupted : public testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, SweepsResumeToTheBytesOfOneThatRanThrough) {
  QTemporaryDir folder;
  const std::string files = "--csv f.csv --steps s.csv";
  ASSERT_EQ(Shell(Sweep("--jobs 2 --csv whole.csv --steps whole-steps.csv"),
                  folder.path())
                .ExitCode,
            0);
  // Twice over: a resumed sweep is interrupted again, once it has added
  // rows of its own (a signal before the lab has set its handlers would
  // find it ignored, as a shell's background jobs start).
  std::size_t rows = 0;
  for (int round = 0; round < 2; ++round) {
    const Result stopped = Shell(
        Sweep("--jobs 1 " + files + (round > 0 ? " --resume" : "")) +
            " & lab=$!; " +
            StopLabWhen("[ \"$(cat f.csv.partial 2>/dev/null | wc -l)\" -gt " +
                        std::to_string(rows + 3) + " ]") +
            "; " + EndLab(GetParam().Signal) + "; echo \"status $?\"",
        folder.path());
    ASSERT_NE(stopped.Out.find("status " + std::to_string(GetParam().Status)),
              std::string::npos)
        << "round " << round << ", after " << rows << " rows: " << stopped.Out;
    EXPECT_FALSE(QFile::exists(folder.filePath("f.csv")));
    EXPECT_NE(Contents(folder.filePath("s.csv.partial.json"))
                  .find("\"partial\": true"),
              std::string::npos);
    const std::string partial = Contents(folder.filePath("f.csv.partial"));
    rows = static_cast<std::size_t>(
        std::count(partial.begin(), partial.end(), '\n'));
  }
  const Result resumed =
      Shell(Sweep("--jobs 3 " + files + " --resume"), folder.path());
  ASSERT_EQ(resumed.ExitCode, 0) << resumed.Out;
  EXPECT_EQ(Contents(folder.filePath("f.csv")),
            Contents(folder.filePath("whole.csv")));
  EXPECT_EQ(Contents(folder.filePath("s.csv")),
            Contents(folder.filePath("whole-steps.csv")));
  EXPECT_EQ(QDir(folder.path())
                .entryList({"*.partial*"}, QDir::Files | QDir::Hidden)
                .join(" "),
            "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Interrupted,
    testing::Values(Interruption{"Sigint", "INT", 130},
                    // A batch system's time limit: SIGTERM, then SIGKILL.
                    Interruption{"Sigterm", "TERM", 143},
                    // Rows cut short in the middle of a line.
                    Interruption{"Sigkill", "KILL", 137}),
    [](const auto& info) { return std::string(info.param.Name); });

// A disk that fills (here a file-size limit) fails the sweep with a
// message, and leaves both files partial, however far each got, for the
// sweep to go on once there is room.
TEST(Interrupted, AFullDiskLeavesBothFilesToResume) {
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer's runtime writes to a file as the program starts, before
  // the program can turn the limit's signal into a failed write.
  GTEST_SKIP() << "a file-size limit ends any program built with it";
#endif
  QTemporaryDir folder;
  ASSERT_EQ(
      Shell(Sweep("--csv whole.csv --steps whole-steps.csv"), folder.path())
          .ExitCode,
      0);
  // The limit cuts the steps a tenth, half and nine tenths of the way.
  const auto steps = static_cast<std::int64_t>(
      Contents(folder.filePath("whole-steps.csv")).size());
  for (const int tenths : {1, 5, 9}) {
    constexpr std::int64_t Block = 1024;
    const std::string blocks =
        std::to_string(std::max<std::int64_t>(1, steps * tenths / 10 / Block));
    const Result full = Shell("rm -f f.csv* s.csv*; ulimit -f " + blocks +
                                  "; " + Sweep("--csv f.csv --steps s.csv"),
                              folder.path());
    EXPECT_EQ(full.ExitCode, 2) << blocks;
    // Whichever file reaches the limit first.
    EXPECT_NE(full.Out.find(".csv': File too large"), std::string::npos)
        << full.Out;
    EXPECT_FALSE(QFile::exists(folder.filePath("f.csv"))) << blocks;
    const Result resumed =
        Shell(Sweep("--csv f.csv --steps s.csv --resume"), folder.path());
    ASSERT_EQ(resumed.ExitCode, 0) << resumed.Out;
    EXPECT_EQ(Contents(folder.filePath("f.csv")),
              Contents(folder.filePath("whole.csv")))
        << blocks;
    EXPECT_EQ(Contents(folder.filePath("s.csv")),
              Contents(folder.filePath("whole-steps.csv")))
        << blocks;
  }
}

// How an interruption as the sweep ends leaves one of its files of rows,
// each a step further into committing it: the files are settled, then each
// gets its sidecar and is put in place, and its partial sidecar removed.
enum class Left {
  Partial,       // TARGET.partial and TARGET.partial.json
  WithASidecar,  // and the file's own sidecar, TARGET.json
  InPlace,       // TARGET and TARGET.json, and TARGET.partial.json
  Committed,     // TARGET and TARGET.json
};

QJsonObject ReadJson(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Turns the finished sweep's file `name` into what an interruption at
// `left` leaves: the partial sidecar is the file's own but for the facts of
// the file.
void Leave(const QDir& folder, const QString& name, Left left) {
  if (left == Left::Committed) {
    return;
  }
  const QString file = folder.filePath(name);
  QJsonObject partial = ReadJson(file + ".json");
  partial.remove("file");
  partial["partial"] = true;
  QFile sidecar(file + ".partial.json");
  ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
  sidecar.write(QJsonDocument(partial).toJson());
  if (left == Left::InPlace) {
    return;
  }
  ASSERT_TRUE(QFile::rename(file, file + ".partial"));
  if (left == Left::Partial) {
    ASSERT_TRUE(QFile::remove(file + ".json"));
  }
}

// A sidecar but for its date, and with the --resume its command line may
// have.
QJsonObject ApartFromDate(const QString& path) {
  QJsonObject sidecar = ReadJson(path);
  sidecar.remove("date");
  QJsonArray words;
  for (const auto& word : sidecar.value("command_line").toArray()) {
    if (word.toString() != "--resume") {
      words.append(word);
    }
  }
  sidecar["command_line"] = words;
  return sidecar;
}

struct CommitPoint {
  const char* Name;
  Left Csv;
  Left Steps;
  const char* Before;  // "&& COMMAND" to run then, in the folder
};

void PrintTo(const CommitPoint& c, std::ostream* out) { *out << c.Name; }

class EndedInTheCommit : public testing::TestWithParam<CommitPoint> {};

TEST_P(EndedInTheCommit, ResumesToTheFilesOfASweepThatRanThrough) {
  QTemporaryDir made;
  const QDir folder(made.path());
  const std::string sweep = Sweep("--csv f.csv --steps s.csv");
  ASSERT_EQ(Shell(sweep, made.path()).ExitCode, 0);
  ASSERT_TRUE(folder.mkdir("ran"));
  const QStringList files{"f.csv", "f.csv.json", "s.csv", "s.csv.json"};
  for (const QString& file : files) {
    ASSERT_TRUE(
        QFile::copy(folder.filePath(file), folder.filePath("ran/" + file)));
  }
  Leave(folder, "f.csv", GetParam().Csv);
  Leave(folder, "s.csv", GetParam().Steps);
  ASSERT_EQ(
      Shell(std::string("true ") + GetParam().Before, made.path()).ExitCode, 0);
  const Result resumed = Shell(sweep + " --resume", made.path());
  ASSERT_EQ(resumed.ExitCode, 0) << resumed.Out;
  for (const QString file : {"f.csv", "s.csv"}) {
    EXPECT_EQ(Contents(folder.filePath(file)),
              Contents(folder.filePath("ran/" + file)))
        << file.toStdString();
    EXPECT_EQ(ApartFromDate(folder.filePath(file + ".json")),
              ApartFromDate(folder.filePath("ran/" + file + ".json")))
        << file.toStdString();
  }
  EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), files);
}

INSTANTIATE_TEST_SUITE_P(
    Points, EndedInTheCommit,
    testing::Values(
        CommitPoint{"BeforeIt", Left::Partial, Left::Partial, ""},
        CommitPoint{"BeforeItBesideAnOlderFile", Left::Partial, Left::Partial,
                    "&& echo older > f.csv && echo '{}' > f.csv.json"},
        CommitPoint{"OnceTheOlderSidecarIsRemoved", Left::Partial,
                    Left::Partial, "&& echo older > f.csv"},
        CommitPoint{"OnceTheCsvHasItsSidecar", Left::WithASidecar,
                    Left::Partial, ""},
        CommitPoint{"OnceTheCsvIsInPlace", Left::InPlace, Left::Partial, ""},
        CommitPoint{"OnceTheCsvIsCommitted", Left::Committed, Left::Partial,
                    ""},
        CommitPoint{"OnceTheStepsHaveTheirSidecar", Left::Committed,
                    Left::WithASidecar, ""},
        CommitPoint{"OnceTheStepsAreInPlace", Left::Committed, Left::InPlace,
                    ""},
        CommitPoint{"OnceBothAreCommitted", Left::Committed, Left::Committed,
                    ""},
        // Not the commit: a node that crashed leaves NUL bytes where the
        // last rows were to be, cut as a line cut short is.
        CommitPoint{"NulBytesAfterTheRowsKept", Left::Partial, Left::Partial,
                    "&& head -n 100 f.csv.partial > cut && head -c 4000 "
                    "/dev/zero >> cut && mv cut f.csv.partial"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct Refusal {
  const char* Name;
  // "&& COMMAND" to run first, in the folder, where `sweep ARGUMENTS` runs
  // the sweep (with --csv w.csv --steps w-steps.csv, to have the files of
  // one that finished).
  const char* Before;
  const char* Arguments;
  const char* Message;  // in the one line of the error
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.Name; }

class ResumeRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ResumeRefuses, WithAOneLineMessageAndTheFilesKept) {
  QTemporaryDir folder;
  // A partial file as an interruption leaves it.
  Shell("sweep() { " + Sweep("\"$@\"") + "; }; " +
            Sweep("--csv f.csv --steps s.csv") +
            " & lab=$!; until [ -s s.csv.partial.json ]; do sleep 0.02; "
            "done; kill -KILL $lab; wait $lab; true " +
            GetParam().Before,
        folder.path());
  const std::string partial = Contents(folder.filePath("f.csv.partial"));
  std::string arguments = GetParam().Arguments;
  if (arguments.find("--generations") == std::string::npos) {
    arguments += std::string(" --generations ") + InterruptedGenerations;
  }
  if (arguments.find("--csv") == std::string::npos) {
    arguments += " --csv f.csv";
  }
  const Result result = RunLab(
      "sweep --quiet --slider 4,9 --seeds 1..150 --every 700 --measures "
      "persistence,order,segregation --steps s.csv " +
          arguments,
      folder.path());
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.Out.rfind("tolvane-lab: error: ", 0), 0) << result.Out;
  EXPECT_NE(result.Out.find(GetParam().Message), std::string::npos)
      << result.Out;
  EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 1);
  EXPECT_EQ(Contents(folder.filePath("f.csv.partial")), partial);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeRefuses,
    testing::Values(
        Refusal{"ANewSweepOverAPartialFile", "", "",
                "--csv: 'f.csv.partial' is left from an interrupted sweep: "
                "continue it with --resume, or remove it"},
        Refusal{"OtherArguments", "", "--generations 77 --resume",
                "--csv: 'f.csv.partial' is of another sweep (its "
                "generations differ): continue it with the arguments it was "
                "started with"},
        // The land's size and rule are the sweep's, said in its sidecars
        // where they are not the window's.
        Refusal{"AnotherSize", "", "--size 50 --resume",
                "--csv: 'f.csv.partial' is of another sweep (its sizes "
                "differ)"},
        Refusal{"APartialFileOfAnotherSize",
                "&& sed -i 's/\"runs\": {/&\"sizes\": [[50, 50]],/' "
                "f.csv.partial.json",
                "--resume",
                "--csv: 'f.csv.partial' is of another sweep (its sizes "
                "differ)"},
        Refusal{"AnotherRule", "", "--b-dies-with 3,4 --resume",
                "--csv: 'f.csv.partial' is of another sweep (its b_dies_with "
                "differ)"},
        Refusal{"NoPartialFile", "&& rm s.csv.partial", "--resume",
                "--steps: 's.csv.partial' is missing: --resume continues "
                "the partial file an interrupted sweep leaves"},
        // Something there that cannot be opened is no partial file gone.
        Refusal{"APartialFileThatCannotBeOpened",
                "&& rm f.csv.partial && mkdir f.csv.partial", "--resume",
                "--csv: cannot lock 'f.csv.partial': Is a directory"},
        Refusal{"ANewSweepOverWhatCannotBeOpened",
                "&& rm f.csv.partial && mkdir f.csv.partial", "",
                "--csv: cannot lock 'f.csv.partial': Is a directory"},
        Refusal{"AnotherBuild",
                "&& sed -i 's/\"version\": \"/&x/' f.csv.partial.json",
                "--resume", "' was written by build x"},
        Refusal{"StandardOutput", "", "--resume --csv -",
                "--csv standard output is written directly, and kept "
                "nothing"},
        Refusal{"TablesOfEveryRun", "", "--resume --summary summary.csv",
                "--resume continues the rows of --csv, --steps, "
                "--correlation and --cluster-sizes: the tables and charts "
                "of a sweep are made in one go, or by merge from its parts"},
        // The lines kept are checked against the runs they must be of.
        Refusal{"AnEditedSeed",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 20 w.csv "
                "| sed '7s/^4,6,/4,60,/' > f.csv.partial",
                "--resume",
                "--csv: 'f.csv.partial' line 7 is not this sweep's: its seed "
                "should be 6"},
        Refusal{"ADeletedLine",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 20 w.csv "
                "| sed 7d > f.csv.partial",
                "--resume",
                "'f.csv.partial' line 7 is not this sweep's: its "
                "seed should be 6"},
        Refusal{"ADoubledLine",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 20 w.csv "
                "| sed 7p > f.csv.partial",
                "--resume",
                "'f.csv.partial' line 8 is not this sweep's: its "
                "seed should be 7"},
        Refusal{"AFieldLost",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 20 w.csv "
                "| sed -E '7s/,[^,]*$//' > f.csv.partial",
                "--resume",
                "line 7 is not this sweep's: it has 7 fields, the "
                "sweep's rows 8"},
        Refusal{"ACountThatIsNoCount",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 20 w.csv "
                "| sed -E '7s/^([^,]*,[^,]*,)/\\1x/' > f.csv.partial",
                "--resume",
                "line 7 is not this sweep's: its final_a is not a "
                "count"},
        Refusal{"FinalsAtOddsWithTheirEnding",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 20 w.csv "
                "| awk -F, -v OFS=, 'NR==7 {$3=5; $6=$5; $7=\"died_out_a\"} "
                "1' > f.csv.partial",
                "--resume",
                "line 7 is not this sweep's: its final_a does not "
                "go with its ended_because"},
        Refusal{"AnotherSweepsRows",
                "&& $LAB sweep --quiet --slider 4,9 --seeds 1..150 "
                "--generations 77 --csv o.csv && cp o.csv f.csv.partial",
                "--resume",
                "line 2 is not this sweep's: its generations "
                "should be "},
        Refusal{"NulBytesAmidTheRows",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 20 w.csv "
                "> f.csv.partial && head -c 300 /dev/zero >> f.csv.partial && "
                "sed -n 21,25p w.csv >> f.csv.partial",
                "--resume", "line 21 is not this sweep's: it holds NUL bytes"},
        Refusal{"RowsPastTheLastRun",
                "&& sweep --csv w.csv --steps w-steps.csv && cp w.csv "
                "f.csv.partial && tail -n 1 w.csv >> f.csv.partial",
                "--resume",
                "line 302 is not this sweep's: it is past the "
                "sweep's last run"},
        // An edited count has the form of a count: the last run that every
        // file keeps is made again.
        Refusal{"AnEditedCountInTheLastRunKept",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 20 w.csv "
                "| sed -E '20s/^([^,]*,[^,]*,)[0-9]+/\\15/' > f.csv.partial "
                "&& cp w-steps.csv s.csv.partial",
                "--resume",
                "--csv: 'f.csv.partial' line 20 is not this sweep's: its run, "
                "made again, has another line there"},
        Refusal{"AnEditedStepGeneration",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 30 "
                "w-steps.csv | sed '2s/^4,1,0,/4,1,1,/' > s.csv.partial",
                "--resume",
                "--steps: 's.csv.partial' line 2 is not this "
                "sweep's: its generation should be 0"},
        // A decimal that reads back as the sweep's, but not as it writes
        // it.
        Refusal{"ADecimalNotAsTheSweepWritesIt",
                "&& sweep --csv w.csv --steps w-steps.csv && head -n 30 "
                "w-steps.csv | sed '2s/$/0/' > s.csv.partial",
                "--resume",
                "--steps: 's.csv.partial' line 2 is not this "
                "sweep's: its segregation_b is not a decimal"},
        // A file in place whole is of this sweep, as its sidecar says.
        Refusal{"AWholeFileChangedSinceItsSidecar",
                "&& sweep --csv w.csv --steps w-steps.csv && rm f.csv.partial "
                "&& sed '5s/^4,4,/4,4,1/' w.csv > f.csv && cp w.csv.json "
                "f.csv.json",
                "--resume",
                "--csv: 'f.csv' is not the file its sidecar describes"},
        Refusal{"AWholeFileOfAnotherSweep",
                "&& rm f.csv.partial* && $LAB sweep --quiet --slider 4,9 "
                "--seeds 1..150 --every 700 --measures "
                "persistence,order,segregation --generations 77 --csv f.csv "
                "--steps o.csv",
                "--resume",
                "'f.csv' is not this sweep's whole output: it is "
                "of another sweep (its generations differ)"},
        Refusal{"AWholeFileBesideFewerRuns",
                "&& sweep --csv w.csv --steps w-steps.csv && rm f.csv.partial "
                "&& cp w.csv f.csv && cp w.csv.json f.csv.json",
                "--resume",
                "--csv: 'f.csv' is in place whole, but the other "
                "files hold "}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
