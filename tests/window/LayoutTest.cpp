/*
 * Pins down the window's static appearance: the place, kind and text of its components, its
 * caption, font and frame, the focus order, the slider's settings and the accessible names. The
 * component checks run from one table, each row finding its widget by object name. Most of these
 * tests only read the form as the fixture shows it; the focus test also sends Tab keys.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "Colours.h"
#include "FormFixture.h"

namespace {

// Class is matched with inherits(), so a subclass passes as well. Text is compared for buttons and
// line edits only.
struct Placed {
  const char* Name;
  const char* Class;
  QRect Geometry;
  const char* Text;
};

void PrintTo(const Placed& placed, std::ostream* out) { *out << placed.Name; }

class Layout : public FormTest, public testing::WithParamInterface<Placed> {};

TEST_P(Layout, ComponentHasItsKindPlaceSizeAndText) {
  const Placed& placed = GetParam();
  // The lookup uses the object name, so renaming a widget's object breaks its row even if the
  // member keeps its name.
  auto* widget = form.findChild<QWidget*>(QString::fromLatin1(placed.Name));
  // Has to be an ASSERT, because the lines below dereference the pointer.
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->inherits(placed.Class))
      << widget->metaObject()->className();
  EXPECT_EQ(widget->geometry(), placed.Geometry);
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    EXPECT_EQ(button->text(), QString::fromLatin1(placed.Text));
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    EXPECT_EQ(edit->text(), QString::fromLatin1(placed.Text));
    EXPECT_FALSE(edit->isReadOnly());
  }
}

// Rectangles are x, y, width and height relative to the parent widget. Name also becomes the
// test's suffix, so it must be unique and hold only characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Form1, Layout,
    testing::Values(
        Placed{"PaintBox1", "TPaintBox", {24, 24, 465, 401}, ""},
        Placed{"ShapeEllipse", "TShape", {560, 8, 65, 65}, ""},
        Placed{
            "ButtonEmptyLand", "QPushButton", {536, 88, 129, 25}, "Empty Land"},
        Placed{"ButtonAllGroupA",
               "QPushButton",
               {536, 128, 129, 33},
               "All Group A"},
        Placed{"ButtonAllGroupB",
               "QPushButton",
               {536, 168, 129, 33},
               "All Group B"},
        Placed{"ButtonRandomPeople",
               "QPushButton",
               {536, 216, 121, 33},
               "Random People"},
        Placed{"EditIterations",
               "QLineEdit",
               {544, 264, 121, 21},
               "EditIterations"},
        Placed{"TrackBarRandomness", "TTrackBar", {528, 304, 145, 37}, ""},
        Placed{"EditRandomness", "QLineEdit", {624, 352, 41, 21}, ""},
        Placed{"ButtonRun", "QPushButton", {536, 384, 65, 33}, "Run"},
        Placed{"ButtonStep", "QPushButton", {616, 384, 65, 33}, "Step"},
        Placed{"ButtonStop", "QPushButton", {536, 432, 65, 33}, "Stop"},
        Placed{"ButtonClear", "QPushButton", {616, 432, 65, 33}, "Clear"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FormTest, WindowHasItsCaptionFontBackgroundAndOuterGeometry) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Tolvane"));
  EXPECT_EQ(form.font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(form.font().pixelSize(), 11);
  EXPECT_EQ(form.palette().color(QPalette::Window).rgb(), NavyColour);
  // The window's own place where the screen can hold the frame there, else
  // inside the screen: the offscreen platform's screen is 800 pixels wide.
  const QRect available = form.screen()->availableGeometry();
  // The right edge lies at 239 + 706 = 945, so a screen 800 pixels wide cannot contain this frame
  // and the other branch applies. The size must match in both cases.
  const QRect own(239, 200, 706, 521);
  EXPECT_EQ(form.frameGeometry().size(), own.size());
  if (available.contains(own)) {
    EXPECT_EQ(form.frameGeometry(), own);
  } else {
    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << form.frameGeometry().x() << ", " << form.frameGeometry().y();
  }
  // A point outside the components: the drawing area starts at x = 24 and ends above y = 425.
  EXPECT_EQ(PixelAt(10, 500), NavyColour);
}

TEST_F(FormTest, FocusStartsOnClearAndFollowsTheFocusOrder) {
  // Qt reports a focus widget only while one of the application's windows is active, so the loop
  // below cannot start earlier.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // ButtonClear stands at both ends to check that Tab wraps around after the last control.
  const QStringList order = {
      "ButtonClear",     "ButtonEmptyLand",    "ButtonAllGroupA",
      "ButtonAllGroupB", "ButtonRandomPeople", "ButtonRun",
      "ButtonStep",      "ButtonStop",         "TrackBarRandomness",
      "EditIterations",  "EditRandomness",     "ButtonClear"};
  for (const QString& name : order) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    // Tab goes to whichever widget has the focus now; the next pass checks where it went.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
}

TEST_F(FormTest, SliderRunsFromZeroToTenWithTicksBelow) {
  const TTrackBar& slider = *form.TrackBarRandomness;
  EXPECT_EQ(slider.orientation(), Qt::Horizontal);
  EXPECT_EQ(slider.minimum(), 0);
  EXPECT_EQ(slider.maximum(), 10);
  EXPECT_EQ(slider.value(), 0);
  EXPECT_EQ(slider.tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(slider.tickInterval(), 1);
  EXPECT_EQ(slider.singleStep(), 1);
  EXPECT_EQ(slider.pageStep(), 2);
  // Position 0 goes with the highest threshold, since the two add up to 10.
  EXPECT_EQ(land.BirthThreshold, 10);
}

TEST_F(FormTest, ControlsCarryAccessibleNames) {
  // These controls show no caption, unlike the buttons, whose text Qt offers as their accessible
  // name.
  for (QWidget* widget : std::initializer_list<QWidget*>{
           form.PaintBox1, form.ShapeEllipse, form.TrackBarRandomness,
           form.EditIterations, form.EditRandomness}) {
    EXPECT_FALSE(widget->accessibleName().isEmpty())
        << widget->objectName().toStdString();
  }
}

}  // namespace
