// A slow sweep's rows reach a reader as each is done, whatever reads them:
// the reader here takes the header and the first row and goes, which ends
// the sweep, whose runs would take hours, and whose rows would fill a
// buffer only after minutes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "LabProgram.h"

namespace {

// A run takes a small fraction of a second, and a buffer of rows would fill
// only after minutes; the sanitizers' builds make generations many times
// slower.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int GenerationsARun = 1500;
#else
constexpr int GenerationsARun = 30000;
#endif

struct Target {
  const char* Name;
  const char* Script;  // $SWEEP is the sweep, writing to standard output
};

void PrintTo(const Target& c, std::ostream* out) { *out << c.Name; }

class RowsAsTheyCome : public testing::TestWithParam<Target> {};

TEST_P(RowsAsTheyCome, ReachTheReaderWhileTheSweepRuns) {
  QTemporaryDir folder;
  const std::string sweep = "$LAB sweep --slider 5 --generations " +
                            std::to_string(GenerationsARun) +
                            " --jobs 1 --seeds ";
  const Result first = Shell(sweep + "1..1", folder.path());
  const Result read = Shell("SWEEP=\"timeout 60 " + sweep + "1..100000\"; " +
                                std::string(GetParam().Script),
                            folder.path());
  EXPECT_EQ(read.ExitCode, 0) << read.Out;
  std::string out = read.Out;
  std::erase(out, '\r');
  EXPECT_EQ(out, first.Out) << "the header and the first row";
}

INSTANTIATE_TEST_SUITE_P(
    Readers, RowsAsTheyCome,
    testing::Values(
        Target{"Pipe", "$SWEEP | head -2"},
        Target{"Fifo",
               "mkfifo rows && { $SWEEP --csv rows & } && head -2 rows"},
        // A file shows its complete rows in FILE.partial as they come.
        Target{"RegularFile",
               "{ $SWEEP --csv rows.csv & } && lab=$! && for i in $(seq "
               "600); do [ \"$(cat rows.csv.partial 2>/dev/null | wc -l)\" "
               "-ge 2 ] && break; sleep 0.1; done; head -2 "
               "rows.csv.partial; kill $lab"},
        // A terminal's reader cannot go away: the sweep is stopped after a
        // few seconds instead, long before its rows would fill a buffer.
        Target{"Terminal",
               "script -qec \"timeout 15 $SWEEP\" /dev/null | head -2"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
