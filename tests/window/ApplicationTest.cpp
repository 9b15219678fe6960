/*
 * Checks that an exception leaving an event handler ends up in a critical message box and that the
 * event loop keeps running. The throw comes from a single-shot timer, while a repeating timer
 * looks for the modal box, records it and closes it. The test then compares what was recorded.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

struct Thrown {
  const char* Name;
  void (*Throw)();
  const char* Message;
};

void PrintTo(const Thrown& thrown, std::ostream* out) { *out << thrown.Name; }

class ExceptionInAHandler : public testing::TestWithParam<Thrown> {};

TEST_P(ExceptionInAHandler, IsShownInACriticalBoxAndTheProgramGoesOn) {
  QString shownText;
  QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
  bool boxSeen = false;
  QTimer closer;
  // A modal box runs its own event loop, so a timer has to dismiss it; text and icon are read
  // before that.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box =
            qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxSeen = true;
      shownText = box->text();
      shownIcon = box->icon();
      box->done(QMessageBox::Ok);
    }
  });
  closer.start(10);
  bool later = false;
  QTimer::singleShot(0, GetParam().Throw);
  QTimer::singleShot(1, [&] { later = true; });
  // Waits for both the box and the second timer, for five seconds at most.
  EXPECT_TRUE(QTest::qWaitFor([&] { return boxSeen && later; }, 5000));
  EXPECT_EQ(shownText, QString::fromLatin1(GetParam().Message));
  EXPECT_EQ(shownIcon, QMessageBox::Critical);
}

INSTANTIATE_TEST_SUITE_P(
    Application, ExceptionInAHandler,
    testing::Values(Thrown{"StandardException",
                           [] {
                             throw std::runtime_error("the land is on fire");
                           },
                           "the land is on fire"},
                    Thrown{"AnyOtherObject", [] { throw 42; }, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
