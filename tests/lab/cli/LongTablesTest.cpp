// The long tables of a sweep's step rows (--correlation, --cluster-sizes),
// whose runs have any number of lines each: made in shards and merged, or
// interrupted and resumed, they are the bytes of the sweep made in one go.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>

#include "LabProgram.h"

namespace {

// Long enough to be interrupted (InterruptedGenerations), on lands small
// enough that the long tables stay small; the mix's 0 % of B leaves B
// absent, without rows of its own.
std::string Sweep(const std::string& files) {
  return std::string(
             "$LAB sweep --quiet --setup mix --a 30 --b 0,30 --slider 4 "
             "--seeds 1..150 --size 40x30 --every 500 --generations ") +
         InterruptedGenerations + " " + files;
}

const std::string Files =
    "--csv f.csv --correlation c.csv --cluster-sizes s.csv";

struct Interruption {
  const char* Name;
  const char* Signal;  // ends $lab, the sweep in the background
  int Status;
};

void PrintTo(const Interruption& c, std::ostream* out) { *out << c.Name; }

class InterruptedLongTables : public testing::TestWithParam<Interruption> {};

TEST_P(InterruptedLongTables, ResumeToTheBytesOfASweepThatRanThrough) {
  QTemporaryDir folder;
  ASSERT_EQ(Shell(Sweep("--jobs 2 --csv w.csv --correlation w-c.csv "
                        "--cluster-sizes w-s.csv"),
                  folder.path())
                .ExitCode,
            0);
  const Result stopped =
      Shell(Sweep("--jobs 1 " + Files) + " & lab=$!; " +
                StopLabWhen(
                    "[ \"$(cat f.csv.partial 2>/dev/null | wc -l)\" -gt 5 ]") +
                "; " + EndLab(GetParam().Signal) + "; echo \"status $?\"",
            folder.path());
  ASSERT_NE(stopped.Out.find("status " + std::to_string(GetParam().Status)),
            std::string::npos)
      << stopped.Out;
  const Result resumed =
      Shell(Sweep("--jobs 3 " + Files + " --resume"), folder.path());
  ASSERT_EQ(resumed.ExitCode, 0) << resumed.Out;
  for (const auto& [made, whole] : {std::pair{"f.csv", "w.csv"},
                                    {"c.csv", "w-c.csv"},
                                    {"s.csv", "w-s.csv"}}) {
    EXPECT_EQ(Contents(folder.filePath(made)), Contents(folder.filePath(whole)))
        << made;
  }
  EXPECT_EQ(QDir(folder.path())
                .entryList({"*.partial*"}, QDir::Files | QDir::Hidden)
                .join(" "),
            "");
}

INSTANTIATE_TEST_SUITE_P(Ways, InterruptedLongTables,
                         testing::Values(Interruption{"Sigterm", "TERM", 143},
                                         // Lines cut short in the middle.
                                         Interruption{"Sigkill", "KILL", 137}),
                         [](const auto& info) {
                           return std::string(info.param.Name);
                         });

// A line of no run of the sweep is refused, naming it.
TEST(InterruptedLongTables, RefuseALineOfNoRunAfterThoseBefore) {
  QTemporaryDir folder;
  Shell(Sweep(Files) +
            " & lab=$!; until [ \"$(cat c.csv.partial 2>/dev/null | wc -l)\" "
            "-gt 1 ]; do sleep 0.02; done; kill -KILL $lab; wait $lab; "
            "head -n 1 c.csv.partial > head && echo 4,30,0,999,0,a,0,0.25 "
            ">> head && mv head c.csv.partial",
        folder.path());
  const Result result =
      Shell(Sweep(Files + " --resume") + " 2>&1", folder.path());
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.Out.find("--correlation: 'c.csv.partial' line 2 is not "
                            "this sweep's: it is of no run after those "
                            "before it"),
            std::string::npos)
      << result.Out;
}

// Turns the finished sweep's file `name` back into the partial file and
// partial sidecar it was before its commit.
void LeavePartial(const QDir& folder, const QString& name) {
  const QString file = folder.filePath(name);
  QFile whole(file + ".json");
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  QJsonObject sidecar = QJsonDocument::fromJson(whole.readAll()).object();
  whole.close();
  sidecar.remove("file");
  sidecar["partial"] = true;
  QFile partial(file + ".partial.json");
  ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
  partial.write(QJsonDocument(sidecar).toJson());
  ASSERT_TRUE(QFile::rename(file, file + ".partial"));
  ASSERT_TRUE(QFile::remove(file + ".json"));
}

// Ended in the commit, every file holds every run: one already in place
// leaves the long tables' last runs whole too, as when none is yet.
TEST(InterruptedLongTables, ResumeFromTheCommitToTheSameBytes) {
  for (const bool csvInPlace : {false, true}) {
    SCOPED_TRACE(csvInPlace ? "the csv in place" : "none in place");
    QTemporaryDir made;
    const QDir folder(made.path());
    const std::string sweep =
        "$LAB sweep --quiet --setup mix --a 30 --b 0,30 --slider 4 --seeds "
        "1..4 --size 20x9 --generations 30 --every 7 " +
        Files;
    ASSERT_EQ(
        Shell(sweep + " && mkdir ran && cp f.csv c.csv s.csv ran/", made.path())
            .ExitCode,
        0);
    if (!csvInPlace) {
      LeavePartial(folder, "f.csv");
    }
    LeavePartial(folder, "c.csv");
    LeavePartial(folder, "s.csv");
    const Result resumed = Shell(sweep + " --resume", made.path());
    ASSERT_EQ(resumed.ExitCode, 0) << resumed.Out;
    for (const QString file : {"f.csv", "c.csv", "s.csv"}) {
      EXPECT_EQ(Contents(folder.filePath(file)),
                Contents(folder.filePath("ran/" + file)))
          << file.toStdString();
    }
  }
}

// Three shards of a sweep, each table merged, against the sweep made on one
// machine.
TEST(ShardedLongTables, MergeIntoTheOneMachineTables) {
  QTemporaryDir folder;
  const std::string sweep =
      "$LAB sweep --setup mix --a 30 --b 0,30 --slider 4 --seeds 1..5 "
      "--size 20x9 --generations 30 --every 7 ";
  const Result made =
      Shell("for k in 0 1 2; do " + sweep +
                "--shard $k/3 --csv /dev/null --correlation c$k.csv "
                "--cluster-sizes s$k.csv || exit; done; " +
                sweep +
                "--csv /dev/null --correlation c.csv --cluster-sizes s.csv "
                "&& $LAB merge --out c-merged.csv c2.csv c0.csv c1.csv "
                "&& $LAB merge --out s-merged.csv s1.csv s0.csv s2.csv",
            folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  EXPECT_EQ(Contents(folder.filePath("c-merged.csv")),
            Contents(folder.filePath("c.csv")));
  EXPECT_EQ(Contents(folder.filePath("s-merged.csv")),
            Contents(folder.filePath("s.csv")));
  EXPECT_NE(Contents(folder.filePath("c0.csv")),
            Contents(folder.filePath("c.csv")));
  // B is absent at the points of 0 %: the correlation has no rows of it.
  EXPECT_EQ(Contents(folder.filePath("c.csv")).find("\n4,30,0,1,0,b,"),
            std::string::npos);
  EXPECT_NE(Contents(folder.filePath("c.csv")).find("\n4,30,30,1,0,b,0,"),
            std::string::npos);
}

}  // namespace
