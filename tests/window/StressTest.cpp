// A bounded, seeded stream of random user actions against the window, in
// this process so that the land can be checked afterwards.
#include <QTimer>
#include <functional>
#include <random>

#include "FormFixture.h"
#include "LandGrid.h"

namespace {

constexpr int Actions = 1500;

class ActionStream {
 public:
  ActionStream(TForm1& form, RunFlags& flags, std::uint32_t seed)
      : form_(form),
        flags_(flags),
        random_(seed),
        closeAt_(Pick(2 * Actions)) {}

  // Runs the stream to its end: all actions made and every loop returned,
  // or the program ended by a close.
  void Play() {
    Next();
    while (!finished_) {
      QTest::qWait(1);
    }
  }

  int DeepestLoop = 0;
  bool CloseRequested = false;
  int Made() const { return made_; }

 private:
  // Queues the next action before making this one, so that actions go on
  // inside any loop this one starts.
  void Next() {
    DeepestLoop = std::max(DeepestLoop, flags_.Depth);
    if (CloseRequested && !form_.isVisible()) {
      finished_ = true;
      return;
    }
    if (made_ >= Actions && flags_.Depth == 0) {
      finished_ = true;
      return;
    }
    QTimer::singleShot(0, [this] { Next(); });
    if (made_ >= Actions) {
      Click(flags_.Paused ? form_.ButtonRun : form_.ButtonStop);
      return;
    }
    ++made_;
    if (made_ == closeAt_) {
      CloseRequested = true;
      form_.close();
      return;
    }
    if (burst_ > 0) {
      --burst_;
      Click(form_.ButtonStep);
      return;
    }
    Act(Pick(12));
  }

  void Act(int action) {
    QPushButton* setUps[] = {form_.ButtonEmptyLand, form_.ButtonAllGroupA,
                             form_.ButtonAllGroupB, form_.ButtonRandomPeople};
    const Qt::Key keys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                            Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton,
                                       Qt::MiddleButton};
    switch (action) {
      case 0:
        Click(PickFrom(setUps));
        break;
      case 1:
      case 2:
      case 3:
        QTest::mouseClick(form_.PaintBox1, PickFrom(buttons), {},
                          QPoint(Pick(520) - 20, Pick(440) - 20));
        break;
      case 4:
        QTest::keyClick(form_.TrackBarRandomness, PickFrom(keys));
        break;
      case 5:
        Click(form_.ButtonRun);
        break;
      case 6:
      case 7:
        Click(form_.ButtonStep);
        break;
      case 8:
      case 9:
        Click(form_.ButtonStop);
        break;
      case 10:
        Click(form_.ButtonClear);
        break;
      default:
        if (Pick(3) == 0) {
          burst_ = 300;  // past the nesting cap
        }
        break;
    }
  }

  // One of `items`, each as likely.
  template <typename Item, std::size_t Count>
  Item PickFrom(const Item (&items)[Count]) {
    return items[Pick(static_cast<int>(Count))];
  }

  static void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
  }

  int Pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
  }

  TForm1& form_;
  RunFlags& flags_;
  std::mt19937 random_;
  int made_ = 0;
  int closeAt_;    // the action that asks to close, if within the stream
  int burst_ = 0;  // Step presses still to make in a row
  bool finished_ = false;
};

class RandomActions : public FormTest,
                      public testing::WithParamInterface<std::uint32_t> {};

TEST_P(RandomActions, LeaveTheCountersTrueAndTheNestingBounded) {
  const std::uint32_t seed = GetParam();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  ActionStream stream(form, flags, seed);
  stream.Play();

  EXPECT_EQ(flags.Depth, 0);
  EXPECT_LE(stream.DeepestLoop, MaxRunDepth);
  EXPECT_GT(stream.Made(), 0);
  EXPECT_EQ(form.isVisible(), !stream.CloseRequested);
  EXPECT_EQ(land.PopulationA,
            CountCells(CurrentCells(land), CellState::GroupA));
  EXPECT_EQ(land.PopulationB,
            CountCells(CurrentCells(land), CellState::GroupB));
  EXPECT_GE(land.BirthThreshold, 0);
  EXPECT_LE(land.BirthThreshold, 10);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomActions, testing::Range(1U, 9U));

}  // namespace
