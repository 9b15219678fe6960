// A sweep interrupted as a batch system or a user interrupts it leaves its
// complete rows in FILE.partial, and --resume with the same arguments ends
// with the bytes of the sweep that ran through.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "LabProgram.h"

namespace {

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr const char* Generations = "300";
#else
constexpr const char* Generations = "3000";
#endif

std::string Sweep(const std::string& files) {
  return std::string(
             "$LAB sweep --quiet --slider 4,9 --seeds 1..150 "
             "--every 700 --measures persistence --generations ") +
         Generations + " " + files;
}

struct Interruption {
  const char* Name;
  // Ends $lab, the sweep in the background, once some rows are in.
  const char* Script;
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
  // Twice over: a resumed sweep is interrupted again.
  for (int round = 0; round < 2; ++round) {
    const Result stopped = Shell(
        Sweep("--jobs 1 " + files + (round > 0 ? " --resume" : "")) +
            " & lab=$!; for i in $(seq 400); do "
            "[ \"$(cat f.csv.partial 2>/dev/null | wc -l)\" -gt " +
            std::to_string(3 + 40 * round) + " ] && break; sleep 0.05; done; " +
            GetParam().Script + "; wait $lab; echo \"status $?\"",
        folder.path());
    ASSERT_NE(stopped.Out.find("status " + std::to_string(GetParam().Status)),
              std::string::npos)
        << stopped.Out;
    EXPECT_FALSE(QFile::exists(folder.filePath("f.csv")));
    EXPECT_NE(Contents(folder.filePath("s.csv.partial.json"))
                  .find("\"partial\": true"),
              std::string::npos);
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
    testing::Values(Interruption{"Sigint", "kill -INT $lab", 130},
                    // A batch system's time limit: SIGTERM, then SIGKILL.
                    Interruption{"Sigterm", "kill -TERM $lab", 143},
                    // Rows cut short in the middle of a line.
                    Interruption{"Sigkill", "kill -KILL $lab", 137}),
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

struct Refusal {
  const char* Name;
  const char* Before;  // "&& COMMAND" to run first, in the folder
  const char* Arguments;
  const char* Message;  // in the one line of the error
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.Name; }

class ResumeRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ResumeRefuses, WithAOneLineMessageAndTheFilesKept) {
  QTemporaryDir folder;
  // A partial file as an interruption leaves it.
  Shell(Sweep("--csv f.csv --steps s.csv") +
            " & lab=$!; until [ -s s.csv.partial.json ]; do sleep 0.02; "
            "done; kill -KILL $lab; wait $lab; true " +
            GetParam().Before,
        folder.path());
  const std::string partial = Contents(folder.filePath("f.csv.partial"));
  std::string arguments = GetParam().Arguments;
  if (arguments.find("--generations") == std::string::npos) {
    arguments += std::string(" --generations ") + Generations;
  }
  if (arguments.find("--csv") == std::string::npos) {
    arguments += " --csv f.csv";
  }
  const Result result = RunLab(
      "sweep --quiet --slider 4,9 --seeds 1..150 --every 700 --measures "
      "persistence --steps s.csv " +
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
        Refusal{"NoPartialFile", "&& rm s.csv.partial", "--resume",
                "--steps: 's.csv.partial' is missing: --resume continues "
                "the partial file an interrupted sweep leaves"},
        Refusal{"AnotherBuild",
                "&& sed -i 's/\"version\": \"/&x/' f.csv.partial.json",
                "--resume", "' was written by build x"},
        Refusal{"StandardOutput", "", "--resume --csv -",
                "--csv standard output is written directly, and kept "
                "nothing"},
        Refusal{"TablesOfEveryRun", "", "--resume --summary summary.csv",
                "--resume continues the rows of --csv and --steps: the "
                "tables and charts of a sweep are made in one go, or by "
                "merge from its parts"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
