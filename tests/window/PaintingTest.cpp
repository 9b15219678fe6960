/*
 * Compares pixels of the grabbed window with the land after set-ups, clears and direct indicator
 * updates. Positions are client coordinates: the land area starts at (24, 24) and is 465 x 401,
 * the indicator's corner is at (560, 8). The indicator's width comes from group B and its height
 * from group A, one pixel for each 40 people.
 */
#include <QPushButton>

#include "Colours.h"
#include "FormFixture.h"

namespace {

struct SetUpCase {
  const char* Name;
  // A member pointer, because the cases are built when the tests are registered, before any form
  // exists.
  QPushButton* TForm1::*Button;
  QSize Indicator;  // width x height
  QRgb IndicatorColour;
};

void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.Name; }

class SetUpPainting : public FormTest,
                      public testing::WithParamInterface<SetUpCase> {};

TEST_P(SetUpPainting, PaintsEveryVisibleCellAndTheIndicator) {
  const SetUpCase& c = GetParam();
  QTest::mouseClick(form.*c.Button, Qt::LeftButton);
  const QImage picture = Picture();
  ExpectLandShown(picture);
  // Column 46 would span offsets 460 to 469, but the area ends at 464, so the pixel at offset 465
  // must still be background. Likewise row 40 shows just its first line.
  EXPECT_EQ(picture.pixel(24 + 465, 30), NavyColour) << "clipped on the right";
  EXPECT_EQ(picture.pixel(30, 24 + 401), NavyColour) << "clipped below";
  EXPECT_EQ(form.EditIterations->text(), QStringLiteral("0"));

  const TShape& shape = *form.ShapeEllipse;
  EXPECT_EQ(QSize(shape.Width(), shape.Height()), c.Indicator);
  EXPECT_EQ(shape.pos(), QPoint(560, 8));
  EXPECT_EQ(shape.BrushColor().rgb(), c.IndicatorColour);
  // A zero side leaves nothing to paint, so the background shows at this point.
  const bool shown = c.Indicator.width() > 0 && c.Indicator.height() > 0;
  EXPECT_EQ(picture.pixel(562, 10), shown ? c.IndicatorColour : NavyColour);
  if (shown) {
    EXPECT_EQ(picture.pixel(560, 8), qRgb(0, 0, 0)) << "outline";
  }
}

// A full land holds 10000 people, and 10000 / 40 = 250 on one side with 0 on the other.
INSTANTIATE_TEST_SUITE_P(
    SetUps, SetUpPainting,
    testing::Values(SetUpCase{"EmptyLand", &TForm1::ButtonEmptyLand,
                              QSize(0, 0), YellowColour},
                    SetUpCase{"AllGroupA", &TForm1::ButtonAllGroupA,
                              QSize(0, 250), RedColour},
                    SetUpCase{"AllGroupB", &TForm1::ButtonAllGroupB,
                              QSize(250, 0), YellowColour}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FormTest, RandomPeopleShowsMixedCellsAndProportionalIndicator) {
  QTest::mouseClick(form.ButtonRandomPeople, Qt::LeftButton);
  const QImage picture = Picture();
  ExpectLandShown(picture);
  const TShape& shape = *form.ShapeEllipse;
  EXPECT_EQ(shape.Width(), land.PopulationB / 40);
  EXPECT_EQ(shape.Height(), land.PopulationA / 40);
  // A third of 10000 cells is about 3333, and 3333 / 40 = 83; the tolerance accepts 3000 to 3679
  // people.
  EXPECT_NEAR(shape.Width(), 83, 8) << "about a third of the land";
  EXPECT_NEAR(shape.Height(), 83, 8);
  EXPECT_EQ(shape.BrushColor().rgb(),
            land.PopulationA > land.PopulationB ? RedColour : YellowColour);
}

TEST_F(FormTest, IndicatorStartsAsAWhiteSquareAndFollowsTheLead) {
  EXPECT_EQ(PixelAt(580, 30), qRgb(255, 255, 255));
  EXPECT_EQ(QSize(form.ShapeEllipse->Width(), form.ShapeEllipse->Height()),
            QSize(65, 65));
  struct Case {
    std::int32_t A;
    std::int32_t B;
    QRgb Colour;
    QSize Size;
  };
  // Sides round down: 3999 / 40 = 99, 79 / 40 = 1 and 39 / 40 = 0. Red needs a strict lead of A,
  // so a tie is yellow.
  for (const Case& c : {Case{4000, 3999, RedColour, QSize(99, 100)},
                        Case{4000, 4000, YellowColour, QSize(100, 100)},
                        Case{39, 79, YellowColour, QSize(1, 0)}}) {
    form.UpdatePopulationShape(c.A, c.B);
    EXPECT_EQ(form.ShapeEllipse->BrushColor().rgb(), c.Colour);
    EXPECT_EQ(QSize(form.ShapeEllipse->Width(), form.ShapeEllipse->Height()),
              c.Size);
  }
  EXPECT_FALSE(form.ShapeEllipse->isVisible()) << "a zero side shows nothing";
}

TEST_F(FormTest, ClearWipesTheLandAndKeepsTheIndicator) {
  QTest::mouseClick(form.ButtonRandomPeople, Qt::LeftButton);
  const QImage before = Picture();
  const Land::Layer cells = CurrentCells(land);
  QTest::mouseClick(form.ButtonClear, Qt::LeftButton);
  const QImage after = Picture();
  // A step of 3 meets each full ten-pixel cell at least three times in both directions without
  // reading every pixel.
  for (int x = 24; x < 24 + 465; x += 3) {
    for (int y = 24; y < 24 + 401; y += 3) {
      ASSERT_EQ(after.pixel(x, y), NavyColour) << x << ", " << y;
    }
  }
  const QRect indicator(560, 8, form.ShapeEllipse->Width(),
                        form.ShapeEllipse->Height());
  // Both copies use the rectangle measured after the clear, so the pixels must match there,
  // outline included.
  EXPECT_EQ(after.copy(indicator), before.copy(indicator));
  EXPECT_EQ(CurrentCells(land), cells);
  EXPECT_EQ(form.EditIterations->text(), QStringLiteral("0"));
}

TEST_F(FormTest, ClearWipesCellsReportedJustBefore) {
  // Called directly, with no event in between: the cells are reported but
  // nothing has looked at them yet.
  form.ButtonAllGroupAClick();
  // If the cells reported above were painted after the wipe, cell (0, 0) would turn up red.
  form.ButtonClearClick();
  EXPECT_EQ(CellPixel(Picture(), 0, 0), NavyColour);
  // CellPainter queues a cell only while no colour is recorded for it, so a stale record left by
  // the clear would swallow this draw.
  form.DrawCell(0, 0, YellowColour);
  EXPECT_EQ(CellPixel(Picture(), 0, 0), YellowColour);
}

}  // namespace
