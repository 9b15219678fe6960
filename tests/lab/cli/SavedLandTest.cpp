// A run saved mid-way and resumed from the file: the program's rows after
// the saved generation are those of the run that went on without stopping,
// and the resumed run's sidecar names the land it started from.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>

#include "LabProgram.h"
#include "LandFile.h"

namespace {

// The lab saves mid-run and resumes from the file: the rows after the saved
// generation are those of the run that went on without stopping.
class ResumedRun : public testing::TestWithParam<const char*> {};

TEST_P(ResumedRun, EqualsTheUninterruptedRun) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string saved = std::string("saved") + GetParam();
  const Result runs = Shell(
      "$LAB run --setup random --seed 42 --slider 4 --click 3,3 "
      "--generations 90 --csv whole.csv --save-land " +
          saved + " --save-at 40 && $LAB run --land " + saved +
          " --generations 50 --csv on.csv",
      folder.path());
  ASSERT_EQ(runs.ExitCode, 0) << runs.Out;
  // Both from generation 41 on; the resumed run's first row is its start.
  const auto after = [&](const char* file) {
    const std::string csv = Contents(folder.filePath(file));
    const std::size_t at = csv.find("\n41,");
    return at == std::string::npos ? std::string() : csv.substr(at);
  };
  ASSERT_FALSE(after("whole.csv").empty());
  EXPECT_EQ(after("on.csv"), after("whole.csv"));
}

// A run from a saved land says in its sidecar which land that was: its
// facts, and the file's size and digest, which outlive the file's name.
TEST(SavedLand, ARunFromItRecordsItsFactsAndDigest) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Result runs = Shell(
      "$LAB run --setup random --seed 42 --generations 40 --csv /dev/null "
      "--save-land saved.rle --save-at 40 && $LAB run --land saved.rle "
      "--generations 5 --csv on.csv && sha256sum saved.rle | cut -c1-64 && "
      "stat -c %s saved.rle",
      folder.path());
  ASSERT_EQ(runs.ExitCode, 0) << runs.Out;
  const QJsonObject start =
      QJsonDocument::fromJson(
          QByteArray::fromStdString(Contents(folder.filePath("on.csv.json"))))
          .object()["runs"]
          .toObject()["start"]
          .toObject();
  const QJsonObject file = start["land_file"].toObject();
  const QJsonObject facts = start["land_facts"].toObject();
  EXPECT_EQ(file["sha256"].toString().toStdString() + "\n" +
                std::to_string(file["bytes"].toInt()) + "\n",
            runs.Out);
  EXPECT_EQ(facts["generation"].toInt(), 40);
  EXPECT_EQ(facts["birth_threshold"].toInt(), 10);
  EXPECT_FALSE(facts["random_state"].toString().isEmpty());
  EXPECT_EQ(facts["group_a"].toInt() + facts["group_b"].toInt() > 0, true);
}

// A land in a FIFO is read once, as it comes: the run is the run from the
// file, and its sidecar records the bytes read.
TEST(SavedLand, IsReadOnceFromAFifo) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Result runs = Shell(
      "$LAB run --setup random --seed 42 --generations 40 --csv /dev/null "
      "--save-land saved.rle --save-at 40 && $LAB run --land saved.rle "
      "--generations 5 --csv file.csv && " +
          FedFifo("fifo.rle", "saved.rle") +
          " && timeout 120 $LAB run --land fifo.rle --generations 5 --csv "
          "fifo.csv",
      folder.path());
  ASSERT_EQ(runs.ExitCode, 0) << runs.Out;
  EXPECT_EQ(Contents(folder.filePath("fifo.csv")),
            Contents(folder.filePath("file.csv")));
  const auto landFile = [&](const char* sidecar) {
    return QJsonDocument::fromJson(
               QByteArray::fromStdString(Contents(folder.filePath(sidecar))))
        .object()["runs"]
        .toObject()["start"]
        .toObject()["land_file"]
        .toObject();
  };
  EXPECT_FALSE(landFile("fifo.csv.json").isEmpty());
  EXPECT_EQ(landFile("fifo.csv.json"), landFile("file.csv.json"));
}

INSTANTIATE_TEST_SUITE_P(Formats, ResumedRun, testing::Values(".rle", ".txt"),
                         [](const auto& info) {
                           return std::string(info.param + 1);
                         });

// A cellular-automaton tool that reads RLE opens a saved land as a pattern
// of the same cells: Golly's command-line bgolly reads it and writes it back.
TEST(SavedLand, OpensAsAPatternInGolly) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Result golly = Shell(
      "$LAB run --setup random --seed 20261216 --slider 6 --generations 37 "
      "--csv /dev/null --save-land land.rle --save-at 37 && "
      "bgolly -q -q -a Generations -m 0 -o copy.rle land.rle",
      folder.path());
  ASSERT_EQ(golly.ExitCode, 0) << golly.Out;
  const LandFormat& rle = LandFormatOf("land.rle", "the test");
  const RunState saved =
      ParseLandFile(Contents(folder.filePath("land.rle")), rle, "land.rle");
  const RunState opened =
      ParseLandFile(Contents(folder.filePath("copy.rle")), rle, "copy.rle");
  EXPECT_GT(saved.TheLand.PopulationA + saved.TheLand.PopulationB, 0);
  EXPECT_EQ(CurrentCells(opened.TheLand), CurrentCells(saved.TheLand));
  EXPECT_EQ(saved.Generation, 37);
  EXPECT_EQ(opened.Generation, 0) << "Golly keeps the cells, not our facts";
}

}  // namespace

namespace {

// Seeds make replicates of a saved land, in run and sweep alike, and the
// sidecars say what the seed seeded.
TEST(SavedLand, ReplicatesFollowTheirSeeds) {
  QTemporaryDir folder;
  const Result made = Shell(
      "$LAB run --setup random --seed 42 --slider 4 --generations 20 "
      "--save-land saved.rle --save-at 20 --csv /dev/null && for s in 5 6; do "
      "$LAB run --land saved.rle --seed $s --generations 15 --csv run$s.csv "
      "|| exit; done; $LAB sweep --land saved.rle --slider 4 --seeds 5..6 "
      "--generations 15 --every 1 --steps steps.csv --csv /dev/null && cut "
      "-d, -f3- steps.csv",
      folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  const std::string five = Contents(folder.filePath("run5.csv"));
  const std::string six = Contents(folder.filePath("run6.csv"));
  EXPECT_NE(five, six);
  EXPECT_EQ(made.Out, five + six.substr(six.find('\n') + 1))
      << "the sweep's replicates are the runs with those seeds";
  const QJsonObject runs =
      QJsonDocument::fromJson(
          QByteArray::fromStdString(Contents(folder.filePath("run5.csv.json"))))
          .object()["runs"]
          .toObject();
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(Contents(
                                        folder.filePath("saved.rle.json"))))
                .object()["generation"]
                .toInt(),
            20)
      << "an output made at a generation names it";
  EXPECT_EQ(runs["seed"].toInt(), 5);
  EXPECT_EQ(runs["seed_for"].toString(), "the random source after the start");
}

}  // namespace
