#pragma once

#include <QApplication>
#include <exception>
#include <memory>

// Display work that is put off until someone can look: a value that changes
// far more often than a screen can show it is recorded, and put into its
// widgets only when the application is about to dispatch an event or has
// just dispatched one. Everything that can look (a paint, a key press, a
// click, a clipboard or accessibility request) arrives as an event, so none
// of it ever sees a stale value.
class TDeferredShow {
 public:
  // Puts the recorded values into their widgets.
  virtual void ShowDeferred() = 0;

 protected:
  TDeferredShow() = default;
  TDeferredShow(const TDeferredShow&) = default;
  TDeferredShow& operator=(const TDeferredShow&) = default;
  ~TDeferredShow() = default;
};

// The application object. Every event goes through notify, so an exception
// thrown by any handler, at any nesting depth, is shown in the standard
// critical message box and the program goes on.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  // The program's application object. Qt is given no command line (the
  // program takes none, so "-reverse" or "-style" change nothing). The
  // desktop entry is `desktopId`.desktop; the window icon is the installed
  // theme icon `iconName`, or `fallbackIcon` (a resource path) where no
  // theme has it. When no display can be opened this prints one line that
  // names the display and ends the process with exit code 1, where Qt alone
  // would abort with a page of advice.
  static std::unique_ptr<TApplication> Start(const char* programPath,
                                             const char* desktopId,
                                             const char* iconName,
                                             const char* fallbackIcon);

  bool notify(QObject* receiver, QEvent* event) override;

  // Asks for `show`.ShowDeferred() once, before the next event is dispatched
  // or after the one being dispatched returns, whichever comes first, or at
  // ShowDeferredNow(). Returns true when nothing was waiting, so that the
  // caller can ask for the repaint that makes sure an event is coming. A
  // second object's request first shows the one waiting. `show` must stay
  // alive until it has been shown.
  static bool Defer(TDeferredShow& show);
  static void ShowDeferredNow();
  // Drops a request of `show`'s that is waiting: for its destructor.
  static void Withdraw(TDeferredShow& show);

  // Dispatches every pending event, running each handler to its end, and
  // returns when none is left. Called from inside handlers, so handlers nest.
  static void ProcessMessages();

  // The same, two system calls cheaper, for a caller that pumps again and
  // again at one nesting depth and has called ProcessMessages at that depth
  // first: input that reaches the display connection from then on wakes the
  // pass by itself. What it cannot see is input that was already read behind
  // the event being delivered when the caller's loop began.
  static void ProcessNewMessages();

  // Blocks until at least one event arrives, then dispatches as
  // ProcessMessages does. Uses no processor while it waits.
  static void HandleMessage();

  // Runs the event loop until the main window is closed; returns its code.
  static int Run();

  // The standard exception box: the message of `error`, or an empty message
  // for anything that is not a std::exception (pass nullptr).
  static void ShowException(const std::exception* error);
};
