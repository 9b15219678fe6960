// Frames for slow motion: frame k is the picture of generation k x N, of
// the window's part or of the whole land, read back from the files.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <map>

#include "LabProgram.h"
#include "Pictures.h"
#include "Replay.h"

namespace {

// Runs the lab program through a shell to write frames, replays the same plan in-process, and
// compares the two sets pixel by pixel. The parameter picks the whole land or the shown part, and
// must switch both the command's flag and the picture function.
class Frames : public testing::TestWithParam<bool> {};

TEST_P(Frames, AreTheLandEveryNGenerations) {
  const bool whole = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Result made =
      Shell(std::string("$LAB run --setup random --seed 11 --slider 2 "
                        "--generations 23 --csv /dev/null --frames out "
                        "--every 5") +
                (whole ? " --whole-land" : ""),
            folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  std::map<std::int64_t, QImage> expected;
  // These values repeat the command line's; change one without the other and the lands diverge.
  RunPlan plan;
  plan.Setup = SetupKind::Random;
  plan.Seed = 11;
  plan.Slider = 2;
  plan.Generations = 23;
  ReplayRun(plan, [&](const RunState& run, const GenerationRow& row) {
    if (row.Generation % 5 == 0) {
      expected[row.Generation / 5] =
          whole ? CellsPicture(run.TheLand) : ShownPicture(run.TheLand);
    }
  });
  // Generations 0, 5, 10, 15 and 20 give frames 0 to 4.
  ASSERT_EQ(expected.size(), 5U);
  for (const auto& [frame, picture] : expected) {
    const QString name = folder.filePath(QString::asprintf(
        "out/frame-%06lld.png", static_cast<long long>(frame)));
    const QImage read(name);
    ASSERT_FALSE(read.isNull()) << name.toStdString();
    // QImage equality also compares pixel formats, so the loaded PNG is converted first.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture)
        << "frame " << frame;
  }
  // Frame 5 would need generation 25, past the run's 23.
  EXPECT_FALSE(QFile::exists(folder.filePath("out/frame-000005.png")));
  EXPECT_TRUE(QFile::exists(folder.filePath("out/frames.json")));
}

INSTANTIATE_TEST_SUITE_P(Parts, Frames, testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "WholeLand"
                                                         : "WindowsPart");
                         });

}  // namespace
