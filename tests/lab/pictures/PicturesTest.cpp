// The lab's pictures: the land at chosen generations, read back pixel by
// pixel, the charts in both formats, categories kept apart, and the
// decimation that keeps charts of long runs small.
#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "Decimated.h"
#include "LabProgram.h"
#include "LandLook.h"
#include "Pictures.h"
#include "Setups.h"

namespace {

TEST(LabPictures, LandPictureHasTheRightColoursAtTheRightCells) {
  QTemporaryDir folder;
  ASSERT_EQ(RunLab("run --setup group-b --click 3,4 --click 5,6 --click 5,6 "
                   "--generations 0 --csv rows.csv --png land.png --png-at 0",
                   folder.path())
                .ExitCode,
            0);
  const QImage picture(folder.filePath("land.png"));
  ASSERT_EQ(picture.size(), QSize(1000, 1000));
  EXPECT_EQ(picture.pixel(35, 45), qRgb(128, 128, 128)) << "emptied by a click";
  EXPECT_EQ(picture.pixel(55, 65), qRgb(255, 0, 0)) << "clicked twice: group A";
  EXPECT_EQ(picture.pixel(995, 995), qRgb(255, 255, 0)) << "beyond the window";
  EXPECT_EQ(picture.pixel(463, 200), qRgb(0, 0, 128))
      << "the window's part, outlined";
  EXPECT_EQ(picture.pixel(470, 200), qRgb(255, 255, 0));
}

// Lands of other sizes are pictured whole, a cell a square of fewer pixels
// the bigger the land, and without the window's outline; one person in the
// far corner marks where the last cell lands.
struct PictureCase {
  LandShape Shape;
  int Pixels;  // a cell's side
};

class SizedPictures : public testing::TestWithParam<PictureCase> {};

TEST_P(SizedPictures, ShowTheWholeLandScaledWithoutTheOutline) {
  const auto [shape, pixels] = GetParam();
  EXPECT_EQ(PictureCellPixels(shape), pixels);
  Land land(shape);
  AllGroupB(land);
  CycleCell(land, shape.Width - 1, shape.Height - 1);  // B to empty
  CycleCell(land, shape.Width - 1, shape.Height - 1);  // to group A
  for (const QImage& picture : {LandPicture(land), ShownPicture(land)}) {
    ASSERT_EQ(picture.size(),
              QSize(shape.Width * pixels, shape.Height * pixels));
    EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1),
              qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(picture.width() - 1 - pixels,
                            picture.height() - 1 - pixels),
              qRgb(255, 255, 0));
    int navy = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        navy += picture.pixel(x, y) == (0xFF000000U | BackgroundColour) ? 1 : 0;
      }
    }
    EXPECT_EQ(navy, 0) << "no window's part to outline";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SizedPictures,
    testing::Values(PictureCase{{7, 5}, 10}, PictureCase{{3, 100}, 10},
                    PictureCase{{200, 40}, 5}, PictureCase{{101, 101}, 9},
                    PictureCase{{1000, 1000}, 1}, PictureCase{{4096, 3}, 1}));

TEST(LabPictures, SeveralGenerationsGiveOnePictureEach) {
  QTemporaryDir folder;
  ASSERT_EQ(
      RunLab("run --generations 2 --click 40,40 --csv rows.csv --png land.png "
             "--png-at 0,2",
             folder.path())
          .ExitCode,
      0);
  EXPECT_FALSE(QImage(folder.filePath("land-0.png")).isNull());
  EXPECT_FALSE(QImage(folder.filePath("land-2.png")).isNull());
}

TEST(LabPictures, PlotsAreWrittenAsPngOrSvg) {
  QTemporaryDir folder;
  ASSERT_EQ(
      RunLab("run --setup random --seed 5 --generations 30 --csv rows.csv "
             "--plot run.png",
             folder.path())
          .ExitCode,
      0);
  EXPECT_FALSE(QImage(folder.filePath("run.png")).isNull());
  ASSERT_EQ(
      RunLab("sweep --slider 0,5 --seeds 1..3 --generations 20 --csv sweep.csv "
             "--plot sweep.svg",
             folder.path())
          .ExitCode,
      0);
  EXPECT_TRUE(QSvgRenderer(folder.filePath("sweep.svg")).isValid());
}

// Two design points of the same finals, whose medians and boxes a line
// across would join: the columns of the plot (left of the legend, which
// has markers of it) that hold group A's red are two runs apart, one at
// each point.
TEST(LabPictures, TheFinalsOfCategoriesAreNotJoined) {
  QTemporaryDir folder;
  ASSERT_EQ(RunLab("sweep --setup mix --a 30 --b 30 --slider 0,10 --seeds 1 "
                   "--generations 0 --csv sweep.csv --plot sweep.png",
                   folder.path())
                .ExitCode,
            0);
  const QImage picture(folder.filePath("sweep.png"));
  ASSERT_FALSE(picture.isNull());
  int runs = 0;
  bool before = false;
  for (int x = 0; x < picture.width() * 3 / 4; ++x) {
    bool red = false;
    for (int y = 0; y < picture.height() * 4 / 5; ++y) {
      const QColor colour = picture.pixelColor(x, y);
      red = red || (colour.red() > colour.green() + 60 &&
                    colour.red() > colour.blue() + 60);
    }
    runs += red && !before ? 1 : 0;
    before = red;
  }
  EXPECT_EQ(runs, 2);
}

TEST(Decimated, KeepsTwoPointsAColumnWithTheirExtremes) {
  constexpr std::int64_t Generations = 1'000'000;
  Decimated series(0, Generations, 100);
  for (std::int64_t x = 0; x <= Generations; ++x) {
    series.Add(x, static_cast<std::int32_t>((x * 7919) % 10001));
  }
  const std::vector<Decimated::Point> points = series.Points();
  EXPECT_LE(points.size(), 200U);
  std::int32_t low = 10000;
  std::int32_t high = 0;
  for (const Decimated::Point& point : points) {
    low = std::min(low, point.Y);
    high = std::max(high, point.Y);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 10000);
  Decimated short_(0, 9, 100);
  for (std::int64_t x = 0; x <= 9; ++x) {
    short_.Add(x, static_cast<std::int32_t>(x));
  }
  EXPECT_EQ(short_.Points().size(), 10U) << "a short series is kept whole";
}

}  // namespace
