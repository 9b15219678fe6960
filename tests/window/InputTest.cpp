/*
 * Feeds mouse and keyboard input to a shown form and checks what it does to the land, the cell
 * colours and the slider's text box. Some presses call the form's handler directly, others travel
 * as events through a widget or the window, so both coordinate handling and event delivery are
 * covered. Each test gets a fresh fixture, so cells start empty and the first press on one makes
 * it GroupA.
 */
#include <QSignalSpy>
#include <QWindow>

#include "Colours.h"
#include "FormFixture.h"

namespace {

struct Press {
  const char* Name;
  int X;
  int Y;
  // When false, CellX and CellY are not read; the test expects the whole layer to stay as it was.
  bool Hits;
  int CellX;
  int CellY;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const Press& press, std::ostream* out) { *out << press.Name; }

class Presses : public FormTest, public testing::WithParamInterface<Press> {};

TEST_P(Presses, SelectTheCellUnderThePointTruncatingTowardZero) {
  const Press& press = GetParam();
  // A copy, so that a stray write anywhere in the layer shows up after a miss.
  const Land::Layer before = CurrentCells(land);
  form.PaintBox1MouseDown(Qt::RightButton, Qt::ShiftModifier, press.X, press.Y);
  if (!press.Hits) {
    EXPECT_EQ(CurrentCells(land), before);
    return;
  }
  EXPECT_EQ(CurrentCell(land, press.CellX, press.CellY), CellState::GroupA);
  EXPECT_EQ(land.PopulationA, 1);
}

// Division by 10 drops the fraction, so -5 and -9 give cell 0 while -10 gives -1 and misses. At
// the far side 999 gives 99, the last cell, and 1000 gives 100, outside the land.
INSTANTIATE_TEST_SUITE_P(
    PaintBox1MouseDown, Presses,
    testing::Values(Press{"LeftEdgeOfACell", 0, 0, true, 0, 0},
                    Press{"RightEdgeOfACell", 9, 19, true, 0, 1},
                    Press{"JustLeftOfTheArea", -5, 5, true, 0, 0},
                    Press{"JustAboveTheArea", 5, -9, true, 0, 0},
                    Press{"TenLeftOfTheArea", -10, 5, false, 0, 0},
                    Press{"LastCellBeyondTheVisiblePart", 999, 995, true, 99,
                          99},
                    Press{"BeyondTheLand", 1000, 5, false, 0, 0},
                    Press{"BelowTheLand", 5, 1000, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FormTest, ClicksCycleACellThroughItsStatesInClickColours) {
  QTest::mouseClick(form.ButtonEmptyLand, Qt::LeftButton);
  struct Turn {
    Qt::MouseButton Button;
    CellState State;
    QRgb Colour;
  };
  // The state follows from the number of presses, not from the button: Empty, GroupA, GroupB, then
  // Empty again, now green instead of the set-up's grey.
  for (const Turn& turn :
       {Turn{Qt::LeftButton, CellState::GroupA, RedColour},
        Turn{Qt::MiddleButton, CellState::GroupB, YellowColour},
        Turn{Qt::RightButton, CellState::Empty, GreenColour}}) {
    QTest::mouseClick(form.PaintBox1, turn.Button, Qt::ControlModifier,
                      QPoint(5, 5));
    EXPECT_EQ(CurrentCell(land, 0, 0), turn.State);
    EXPECT_EQ(CellPixel(Picture(), 0, 0), turn.Colour);
  }
  EXPECT_EQ(CellPixel(Picture(), 1, 0), GreyColour);
  EXPECT_EQ(form.EditIterations->text(), QStringLiteral("0"));
  EXPECT_FALSE(form.ShapeEllipse->isVisible());
}

TEST_F(FormTest, RightPressWhileLeftIsHeldReachesTheAreaOutsideIt) {
  QWindow* window = form.windowHandle();
  const QPoint area = form.PaintBox1->pos();
  QTest::mousePress(window, Qt::LeftButton, {}, area + QPoint(105, 105));
  // Sent to the window, since Qt passes further events to the widget that took the first press
  // while a button is down. At x = -5 the press still truncates to column 0.
  QTest::mousePress(window, Qt::RightButton, Qt::NoModifier,
                    area + QPoint(-5, 55));
  QTest::mouseRelease(window, Qt::RightButton, {}, area + QPoint(-5, 55));
  QTest::mouseRelease(window, Qt::LeftButton, {}, area + QPoint(-5, 55));
  EXPECT_EQ(CurrentCell(land, 10, 10), CellState::GroupA);
  EXPECT_EQ(CurrentCell(land, 0, 5), CellState::GroupA);
  EXPECT_EQ(land.PopulationA, 2);
}

TEST_F(FormTest, DoubleClickIsTwoPresses) {
  QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {},
                     form.PaintBox1->pos() + QPoint(15, 25));
  // The first press makes the cell GroupA, so GroupB proves that the second one counted too.
  EXPECT_EQ(CurrentCell(land, 1, 2), CellState::GroupB);
}

TEST_F(FormTest, SliderNotifiesOnEveryKeyPressAndRelease) {
  TTrackBar* slider = form.TrackBarRandomness;
  EXPECT_TRUE(form.EditRandomness->text().isEmpty());
  QSignalSpy changes(slider, &TTrackBar::Change);
  slider->setFocus();
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(slider, Qt::Key_Right);
  }
  EXPECT_EQ(form.EditRandomness->text(), QStringLiteral("3"));
  // The threshold is 10 minus the position: 10 - 3 = 7. Three keys, each with a press and a
  // release, make 6 changes.
  EXPECT_EQ(land.BirthThreshold, 7);
  EXPECT_EQ(changes.count(), 6);

  QTest::keyClick(slider, Qt::Key_End);
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(changes.count(), 10) << "also when the position stays";
  EXPECT_EQ(land.BirthThreshold, 0);
  // A page is two positions, towards zero: 10 becomes 8.
  QTest::keyClick(slider, Qt::Key_PageDown);
  EXPECT_EQ(form.EditRandomness->text(), QStringLiteral("8"));
  // The next notification overwrites whatever text the box holds.
  form.EditRandomness->setText(QStringLiteral("typed"));
  QTest::keyClick(slider, Qt::Key_Home);
  EXPECT_EQ(form.EditRandomness->text(), QStringLiteral("0"));
  EXPECT_EQ(land.BirthThreshold, 10);
}

TEST_F(FormTest, SliderNotifiesOnGroovePressAndRelease) {
  TTrackBar* slider = form.TrackBarRandomness;
  QSignalSpy changes(slider, &TTrackBar::Change);
  const QPoint groove(slider->width() - 10, 14);  // right of the handle
  QTest::mousePress(slider, Qt::LeftButton, {}, groove);
  EXPECT_EQ(changes.count(), 1);
  // A groove press moves one page from 0 to 2; the handle does not jump to the pointer.
  EXPECT_EQ(form.EditRandomness->text(), QStringLiteral("2"));
  QTest::mouseRelease(slider, Qt::LeftButton, {}, groove);
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(land.BirthThreshold, 8);
}

}  // namespace
