// A sweep made in shards and merged is the sweep made on one machine, byte
// for byte; parts that do not belong together are refused; every file says
// how it was made.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "LabProgram.h"

namespace {

// "0.1.0", or that with "+" and twelve hex digits of a commit, and
// ".modified" where the tree had changes.
bool IsBuildIdentity(const std::string& text) {
  const std::size_t plus = text.find('+');
  const std::string version = text.substr(0, plus);
  if (std::count(version.begin(), version.end(), '.') != 2 ||
      version.find_first_not_of("0123456789.") != std::string::npos) {
    return false;
  }
  if (plus == std::string::npos) {
    return true;
  }
  std::string commit = text.substr(plus + 1);
  const std::string modified = ".modified";
  if (commit.size() > modified.size() &&
      commit.compare(commit.size() - modified.size(), modified.size(),
                     modified) == 0) {
    commit.resize(commit.size() - modified.size());
  }
  return commit.size() == 12 &&
         commit.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The step rows carry whole and real measures.
const std::string Sweep =
    "$LAB sweep --slider 1,5,9 --seeds 7..10 --generations 30 --every 4 "
    "--measures clusters,interface,order,segregation ";

// Three shards of the sweep, each with its CSV, its steps and their
// sidecars, then the whole sweep on one machine.
class ShardedSweep : public testing::Test {
 protected:
  ShardedSweep() {
    EXPECT_TRUE(folder.isValid());
    const Result made = Shell("for k in 0 1 2; do " + Sweep +
                                  "--shard $k/3 --csv part$k.csv --steps "
                                  "steps$k.csv || exit; done; " +
                                  Sweep + "--csv whole.csv --steps steps.csv",
                              folder.path());
    EXPECT_EQ(made.ExitCode, 0) << made.Out;
  }
  // Under a time limit: a merge that waited for ever on a FIFO would fail.
  Result Merge(const std::string& arguments) {
    return Shell("timeout 120 $LAB merge " + arguments, folder.path());
  }
  std::string File(const char* name) { return Contents(folder.filePath(name)); }

  QTemporaryDir folder;
};

TEST_F(ShardedSweep, MergesIntoTheOneMachineSweepInAnyOrder) {
  ASSERT_EQ(Merge("--out merged.csv part2.csv part0.csv part1.csv").ExitCode,
            0);
  EXPECT_EQ(File("merged.csv"), File("whole.csv"));
  ASSERT_EQ(
      Merge("--out steps-merged.csv steps0.csv steps1.csv steps2.csv").ExitCode,
      0);
  EXPECT_EQ(File("steps-merged.csv"), File("steps.csv"));
  EXPECT_NE(File("part0.csv"), File("whole.csv")) << "a part is not all";
}

// A FIFO is read once, as it comes, and checked against the sidecar beside
// its name.
TEST_F(ShardedSweep, ReadsAFifoPartOnce) {
  ASSERT_EQ(Shell("cp part1.csv.json fifo1.csv.json && cp steps0.csv.json "
                  "fifo0.csv.json && " +
                      FedFifo("fifo1.csv", "part1.csv") + " && " +
                      FedFifo("fifo0.csv", "steps0.csv"),
                  folder.path())
                .ExitCode,
            0);
  const Result rows = Merge("--out merged.csv part2.csv fifo1.csv part0.csv");
  ASSERT_EQ(rows.ExitCode, 0) << rows.Out;
  EXPECT_EQ(File("merged.csv"), File("whole.csv"));
  const Result steps =
      Merge("--out steps-merged.csv steps1.csv steps2.csv fifo0.csv");
  ASSERT_EQ(steps.ExitCode, 0) << steps.Out;
  EXPECT_EQ(File("steps-merged.csv"), File("steps.csv"));
}

struct Refusal {
  const char* Name;
  const char* Parts;
  const char* Says;
  std::string Prepare = "true";  // shell commands run first, in the folder
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.Name; }

class MergeRefusals : public ShardedSweep,
                      public testing::WithParamInterface<Refusal> {};

TEST_P(MergeRefusals, SayWhyAndWriteNothing) {
  const Refusal& c = GetParam();
  ASSERT_EQ(Shell(c.Prepare, folder.path()).ExitCode, 0);
  const Result result = Merge(std::string("--out merged.csv ") + c.Parts);
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.Out.find(c.Says), std::string::npos) << result.Out;
  EXPECT_FALSE(QFile::exists(folder.filePath("merged.csv")));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MergeRefusals,
    testing::Values(
        Refusal{"AMissingShard", "part0.csv part2.csv", "shard 1/3 is missing"},
        Refusal{"ADoubledShard", "part0.csv part1.csv part1.csv part2.csv",
                "shard 1/3 is given twice"},
        Refusal{"AnotherKindOfOutput", "part0.csv steps1.csv part2.csv",
                "'steps1.csv' is another kind of output"},
        Refusal{"APartOfAnotherSweep", "part0.csv part1.csv whole.csv",
                "'whole.csv' is not a shard of a sweep"},
        Refusal{"NoSidecar", "part0.csv part1.csv steps",
                "'steps.json' is missing: the sidecar"},
        Refusal{"AShardBeyondItsCount", "part0.csv part1.csv part2.csv",
                "'part2.csv' says it is shard 7/3, which no sweep has",
                "sed -i 's/\"part\": 2/\"part\": 7/' part2.csv.json"},
        Refusal{"APartCutShort", "part0.csv part1.csv part2.csv",
                "'part1.csv' is not the file its sidecar describes",
                "head -3 part1.csv > cut && mv cut part1.csv"},
        Refusal{"APartChanged", "part0.csv part1.csv part2.csv",
                "'part2.csv' is not the file its sidecar describes",
                "sed -i '2s/,/;/' part2.csv"},
        Refusal{"AFifoOfAnotherPart", "part0.csv fifo.csv part2.csv",
                "'fifo.csv' is not the file its sidecar describes",
                "cp part1.csv.json fifo.csv.json && " +
                    FedFifo("fifo.csv", "part0.csv")},
        // Nothing feeds it: the second reading would wait for ever.
        Refusal{"AFifoGivenTwice", "part0.csv fifo.csv fifo.csv part2.csv",
                "'fifo.csv' is given twice, and a FIFO can be read only once",
                "mkfifo fifo.csv && cp part1.csv.json fifo.csv.json"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShardedSweep, RefusesPartsOfOtherSweepsOrVersions) {
  ASSERT_EQ(Shell("$LAB sweep --slider 1,5,9 --seeds 7..10 --generations 31 "
                  "--shard 1/3 --csv other1.csv",
                  folder.path())
                .ExitCode,
            0);
  EXPECT_NE(Merge("--out merged.csv part0.csv other1.csv part2.csv")
                .Out.find("'other1.csv' is a part of another sweep"),
            std::string::npos);
  ASSERT_EQ(Shell("sed -i 's/\"version\": \"[^\"]*\"/\"version\": \"0.0.1\"/' "
                  "part1.csv.json",
                  folder.path())
                .ExitCode,
            0);
  EXPECT_NE(Merge("--out merged.csv part0.csv part1.csv part2.csv")
                .Out.find("'part1.csv' was made by another version"),
            std::string::npos);
}

TEST_F(ShardedSweep, SidecarsSayTheToolTheCommandLineTheDateAndTheRuns) {
  const QJsonObject sidecar =
      QJsonDocument::fromJson(QByteArray::fromStdString(File("part1.csv.json")))
          .object();
  EXPECT_EQ(sidecar["tool"].toString(), "tolvane-lab");
  // The build's identity: the version, and the commit where the sources
  // are a checkout, as --version says it.
  const std::string version = sidecar["version"].toString().toStdString();
  EXPECT_TRUE(IsBuildIdentity(version)) << version;
  EXPECT_EQ(Shell("$LAB --version", folder.path()).Out, version + "\n");
  EXPECT_EQ(sidecar["command_line"].toArray().at(1).toString(), "sweep");
  EXPECT_TRUE(sidecar["command_line"].toArray().contains("--shard"));
  EXPECT_TRUE(
      QDateTime::fromString(sidecar["date"].toString(), Qt::ISODate).isValid());
  const QJsonObject runs = sidecar["runs"].toObject();
  EXPECT_EQ(runs["seeds"].toString(), "7..10");
  EXPECT_EQ(runs["sliders"].toArray(), (QJsonArray{1, 5, 9}));
  EXPECT_EQ(runs["generations"].toInt(), 30);
  EXPECT_EQ(runs["measures"].toArray(),
            (QJsonArray{"clusters", "interface", "order", "segregation"}));
  EXPECT_EQ(runs["start"].toObject()["setup"].toString(), "random");
  EXPECT_EQ(runs["shard"].toObject()["part"].toInt(), 1);
}

}  // namespace

namespace {

struct TableSweep {
  const char* Name;
  const char* Sweep;  // $LAB sweep and its options, but the outputs
  const char* Shards;
};

void PrintTo(const TableSweep& c, std::ostream* out) { *out << c.Name; }

class ShardedTables : public testing::TestWithParam<TableSweep> {};

// Every table a sweep makes over its runs comes out of merge as the whole
// sweep writes it, however the shards cut its slider positions.
TEST_P(ShardedTables, MergeIntoTheOneMachineTables) {
  const TableSweep& c = GetParam();
  QTemporaryDir folder;
  const std::string tables =
      " --summary summary$k.csv --survival "
      "survival$k.csv --stats stats$k.csv --survival-summary "
      "survival_summary$k.csv";
  const std::string sweep =
      std::string("$LAB sweep ") + c.Sweep + " --every 25 --csv rows$k.csv";
  const Result made = Shell(
      "n=" + std::string(c.Shards) + "; for k in $(seq 0 $((n - 1))); do " +
          sweep + tables + " --shard $k/$n || exit; done; k=; " + sweep +
          tables +
          " && for t in summary survival stats survival_summary; do $LAB "
          "merge --out "
          "$t-merged.csv $(seq -f \"$t%g.csv\" 0 $((n - 1))) || exit; done",
      folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  for (const char* table :
       {"summary", "survival", "stats", "survival_summary"}) {
    const std::string whole =
        Contents(folder.filePath(QString(table) + ".csv"));
    EXPECT_EQ(Contents(folder.filePath(QString(table) + "-merged.csv")), whole)
        << table;
    EXPECT_GT(std::count(whole.begin(), whole.end(), '\n'), 1)
        << table << " has rows";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, ShardedTables,
    testing::Values(
        TableSweep{"SeedsCutWithinSliders",
                   "--slider 0,6,10 --seeds 1..7 --generations 100", "4"},
        TableSweep{"SeedsListed", "--slider 2,7 --seeds 9,3,5 --generations 80",
                   "2"},
        // Sparse mixes: groups die out, and each slider has several
        // design points.
        TableSweep{"MixesCutWithinSliders",
                   "--setup mix --a 2,40 --b 3,30 --slider 1,8 --seeds 1..3 "
                   "--generations 120",
                   "5"},
        // Sizes and thresholds as axes, cut within them; A that needs four
        // B neighbours dies out.
        TableSweep{"SizesAndThresholdsCutWithinThem",
                   "--size 12,20x9 --a-survives-with 2,4 --b-dies-with 3..4 "
                   "--slider 5 --seeds 1..2 --generations 60",
                   "3"},
        // One size and threshold not the window's: the columns of one, and
        // the design's points all at that size.
        TableSweep{"OneSmallSize",
                   "--size 16x10 --a-survives-with 4 --slider 3,9 --seeds 1..3 "
                   "--generations 60",
                   "4"},
        // Without B every A dies at once: each position's groups die out.
        TableSweep{"OneRunASlider",
                   "--setup group-a --slider 0..10 "
                   "--generations 60",
                   "3"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Merge reads a part's table by its columns' names: one whose columns come
// in another order joins as it is, one without a column the table needs is
// refused, naming it. Each part is changed with its sidecar, as a tool that
// rewrote it would.
TEST(MergedTables, AreReadByTheirColumnsNames) {
  QTemporaryDir folder;
  const std::string sweep =
      "$LAB sweep --slider 2,7 --seeds 1..5 --generations 60 --every 20 "
      "--csv rows$k.csv --summary summary$k.csv --survival survival$k.csv "
      "--stats stats$k.csv";
  // Rewrites FILE through the command after it, and its sidecar's bytes
  // and sum.
  const std::string rewrite =
      R"(rewrite() { "${@:2}" < "$1" > cut && mv cut "$1" && sed -i )"
      R"("s/\"bytes\": [0-9]*/\"bytes\": $(stat -c %s "$1")/; )"
      R"(s/\"sha256\": \"[0-9a-f]*\"/\"sha256\": \"$(sha256sum "$1" | )"
      R"(cut -d' ' -f1)\"/" "$1.json"; }; swap() { awk -F, -v OFS=, )"
      R"("{t = \$$1; \$$1 = \$$2; \$$2 = t; print}"; }; )";
  const Result made = Shell(
      rewrite + "for k in 0 1; do " + sweep + " --shard $k/2 || exit; done; " +
          "k=; " + sweep +
          " && rewrite summary1.csv swap 1 4 && rewrite survival1.csv swap 2 7"
          " && rewrite stats1.csv swap 1 5 && for t in summary survival "
          "stats; do $LAB merge --out $t-merged.csv ${t}1.csv ${t}0.csv || "
          "exit; done",
      folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  for (const char* table : {"summary", "survival", "stats"}) {
    EXPECT_EQ(Contents(folder.filePath(QString(table) + "-merged.csv")),
              Contents(folder.filePath(QString(table) + ".csv")))
        << table;
  }
  const Result cut = Shell(rewrite +
                               "rewrite stats0.csv cut -d, -f1-3,5 && $LAB "
                               "merge --out cut.csv stats0.csv stats1.csv",
                           folder.path());
  EXPECT_EQ(cut.ExitCode, 2);
  EXPECT_NE(cut.Out.find("merge: 'stats0.csv' has no 'people' column, which "
                         "such a table has"),
            std::string::npos)
      << cut.Out;
  EXPECT_FALSE(QFile::exists(folder.filePath("cut.csv")));
}

// A regular part is opened only while it is read, and FIFOs share one
// temporary: a merge joins more parts than the process may hold
// descriptors.
TEST(ShardedSweeps, MergeMorePartsThanDescriptors) {
  QTemporaryDir folder;
  const std::string sweep =
      "$LAB sweep --quiet --slider 1 --seeds 1..40 --generations 3 --every 3 "
      "--csv rows$k.csv --stats stats$k.csv";
  // Each shard's stats again, as FIFOs fed from the background.
  std::string fifos;
  for (int k = 0; k < 40; ++k) {
    const std::string part = std::to_string(k) + ".csv";
    fifos += "cp stats" + part + ".json fifo" + part + ".json && " +
             FedFifo("fifo" + part, "stats" + part) + " && ";
  }
  const Result made = Shell(
      "for k in $(seq 0 39); do " + sweep +
          " --shard $k/40 || exit; done; k=; " + sweep + " && " + fifos +
          "ulimit -n 32 && for t in rows stats fifo; do timeout 120 $LAB "
          "merge --out $t-merged.csv $(seq -f \"$t%g.csv\" 0 39) || exit; "
          "done",
      folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  for (const char* table : {"rows", "stats"}) {
    EXPECT_EQ(Contents(folder.filePath(QString(table) + "-merged.csv")),
              Contents(folder.filePath(QString(table) + ".csv")))
        << table;
  }
  EXPECT_EQ(Contents(folder.filePath("fifo-merged.csv")),
            Contents(folder.filePath("stats.csv")));
}

TEST(ShardedCharts, AreNotJoined) {
  QTemporaryDir folder;
  const Result made = Shell(
      "for k in 0 1; do $LAB sweep --seeds 1..4 --slider 2 --shard $k/2 "
      "--csv rows$k.csv --plot-survival plot$k.svg || exit; done; $LAB "
      "merge --out plot.svg plot0.svg plot1.svg",
      folder.path());
  EXPECT_NE(made.ExitCode, 0);
  EXPECT_NE(made.Out.find("is the --plot-survival output, which merge does "
                          "not join"),
            std::string::npos)
      << made.Out;
}

}  // namespace
