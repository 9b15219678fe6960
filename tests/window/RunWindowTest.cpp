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
  // Queues `action` for the pump after the generation box first shows `text`.
  void WhenBoxShows(const QString& text, std::function<void()> action) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        form.EditIterations, &QLineEdit::textChanged,
        [connection, text, action = std::move(action)](const QString& now) {
          if (now == text) {
            QObject::disconnect(*connection);
            Queue(action);
          }
        });
  }
};

TEST_F(RunWindowTest, RunCountsOnUntilStop) {
  Click(form.ButtonAllGroupB);
  WhenBoxShows("5", [&] { Click(form.ButtonStop); });
  Click(form.ButtonRun);
  EXPECT_EQ(form.EditIterations->text(), QStringLiteral("6"));
  EXPECT_EQ(flags.Depth, 0);
  EXPECT_FALSE(flags.Paused);
}

TEST_F(RunWindowTest, StepWaitsWithTheWindowWorkingAndRunStopEndsIt) {
  Click(form.ButtonAllGroupB);
  int waitingDepth = 0;
  WhenBoxShows("1", [&] {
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
