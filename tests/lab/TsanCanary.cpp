// A race of our own in a task that Qt's thread pool runs: ThreadSanitizer,
// with the suppressions of Qt's own calls in force, must still report it.
#include <QThreadPool>

namespace {

int shared = 0;

}  // namespace

int main() {
  QThreadPool pool;
  pool.start([] { shared += 1; });
  shared += 1;
  pool.waitForDone();
  return shared == 2 ? 0 : 1;
}
