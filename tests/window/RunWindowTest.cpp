#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "Colours.h"
#include "FormFixture.h"

namespace {

// QTest clicks are synchronous: a click on "Run" returns when its loop ends.
// What should happen meanwhile is queued first and runs in the loop's pump.
void Queue(std::function<void()> action) {
  QTimer::singleShot(0, std::move(action));
}

void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

class RunWindowTest : public FormTest {
 protected:
  // Runs `action` in the first pump after `ready` holds, checked in each.
  static void When(std::function<bool()> ready, std::function<void()> action) {
    Queue([ready = std::move(ready), action = std::move(action)]() mutable {
      if (ready()) {
        action();
      } else {
        When(std::move(ready), std::move(action));
      }
    });
  }

  // Runs `action` in the pump after generation `generation` is counted.
  void WhenLandReaches(std::int32_t generation, std::function<void()> action) {
    When([this, generation] { return land.Iterations >= generation; },
         [this, generation, action = std::move(action)] {
           ASSERT_EQ(land.Iterations, generation) << "a pump went by unseen";
           action();
         });
  }
};

QString Number(std::int32_t value) { return QString::number(value); }

// Compares the generation box and the indicator with the land at every paint
// of either, and ends the run once it has seen a few of each: from the paint
// itself, so that no event of the test's own comes first in a pump.
class PaintWatch : public QObject {
 public:
  PaintWatch(const Land& land, RunFlags& flags, TForm1& form)
      : land_(land), flags_(flags), form_(form) {
    form.EditIterations->installEventFilter(this);
    form.ShapeEllipse->installEventFilter(this);
  }
  static constexpr int MostBoxPaints = 1000;
  int BoxPaints = 0;
  int IndicatorPaints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) {
      return false;
    }
    if (watched == form_.EditIterations) {
      ++BoxPaints;
      EXPECT_EQ(form_.EditIterations->text(), Number(land_.Iterations));
    } else {
      ++IndicatorPaints;
      EXPECT_EQ(form_.ShapeEllipse->Width(), land_.PopulationB / 40);
      EXPECT_EQ(form_.ShapeEllipse->Height(), land_.PopulationA / 40);
    }
    // The count changes every generation, the indicator only while the
    // populations do: a land that settles (the seed is the clock's second)
    // paints it no more, and the run ends on the count's paints alone.
    if (BoxPaints >= 5 &&
        (IndicatorPaints >= 5 || BoxPaints >= MostBoxPaints)) {
      PressStop(flags_);
    }
    return false;
  }

 private:
  const Land& land_;
  RunFlags& flags_;
  TForm1& form_;
};

TEST_F(RunWindowTest, BoxAndIndicatorAreCurrentAtEveryPaintOfARun) {
  Click(form.ButtonRandomPeople);
  const PaintWatch watch(land, flags, form);
  Click(form.ButtonRun);
  EXPECT_GT(land.Iterations, 5);
  EXPECT_GE(watch.IndicatorPaints, 1);
}

TEST_F(RunWindowTest, LandOnScreenIsCurrentWheneverAnyoneLooks) {
  Click(form.ButtonRandomPeople);
  for (const std::int32_t generation : {1, 2, 30}) {
    WhenLandReaches(generation, [&] { ExpectLandShown(Picture()); });
  }
  WhenLandReaches(31, [&] { Click(form.ButtonStop); });
  Click(form.ButtonRun);
}

TEST_F(RunWindowTest, BoxReadsTheCurrentCountDuringARun) {
  Click(form.ButtonAllGroupB);
  QString copied;
  QString accessible;
  std::int32_t counted = 0;
  WhenLandReaches(40, [&] {
    // Read first, before any event of the test's own is sent.
    counted = land.Iterations;
    accessible = QAccessible::queryAccessibleInterface(form.EditIterations)
                     ->text(QAccessible::Value);
    QTest::keyClick(form.EditIterations, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.EditIterations, Qt::Key_C, Qt::ControlModifier);
    copied = QGuiApplication::clipboard()->text();
    Click(form.ButtonStop);
  });
  Click(form.ButtonRun);
  EXPECT_EQ(copied, Number(counted));
  EXPECT_EQ(accessible, Number(counted));
}

TEST_F(RunWindowTest, RunCountsOnUntilStop) {
  Click(form.ButtonAllGroupB);
  WhenLandReaches(5, [&] { Click(form.ButtonStop); });
  Click(form.ButtonRun);
  EXPECT_EQ(form.EditIterations->text(), QStringLiteral("6"));
  EXPECT_EQ(flags.Depth, 0);
  EXPECT_FALSE(flags.Paused);
}

TEST_F(RunWindowTest, StepWaitsWithTheWindowWorkingAndRunStopEndsIt) {
  Click(form.ButtonAllGroupB);
  int waitingDepth = 0;
  WhenLandReaches(1, [&] {
    waitingDepth = flags.Depth;
    EXPECT_TRUE(flags.Paused);
    Click(form.ButtonEmptyLand);
    EXPECT_EQ(form.EditIterations->text(), QStringLiteral("0"));
    Queue([&] { Click(form.ButtonStop); });
    Click(form.ButtonRun);
  });
  Click(form.ButtonStep);
  EXPECT_EQ(waitingDepth, 1);
  EXPECT_EQ(form.EditIterations->text(), QStringLiteral("2"));
  EXPECT_EQ(flags.Depth, 0);
}

TEST_F(RunWindowTest, CloseDuringARunWaitsForTheLastLoop) {
  Click(form.ButtonAllGroupB);
  bool openAfterClose = false;
  Queue([&] {
    form.close();
    openAfterClose = form.isVisible();
    Queue([&] { Click(form.ButtonStop); });
  });
  Click(form.ButtonRun);
  EXPECT_TRUE(openAfterClose);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(RunWindowTest, CloseWhileIdleClosesAtOnce) {
  form.close();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(RunWindowTest, StepAfterClearRepaintsOnlyTheCellsThatChange) {
  Click(form.ButtonRandomPeople);
  Click(form.ButtonClear);
  const Land before = land;
  Queue([&] { Click(form.ButtonStop); });
  Click(form.ButtonStep);
  EXPECT_EQ(form.EditIterations->text(), QStringLiteral("1"));
  const QImage picture = Picture();
  int repainted = 0;
  for (int x = 0; x <= 46; ++x) {
    for (int y = 0; y <= 40; ++y) {
      const bool changed = CurrentCell(before, x, y) != CurrentCell(land, x, y);
      const QRgb shown = CellPixel(picture, x, y);
      repainted += static_cast<int>(changed);
      ASSERT_EQ(shown == NavyColour, !changed) << "cell " << x << ", " << y;
    }
  }
  EXPECT_GT(repainted, 100);
}

}  // namespace
