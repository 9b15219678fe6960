// The sweep's step designs (--at, --every log:K) and its mix as pairs
// (--mix) through the program: their refusals, each one line naming its
// option, and their files, merged from shards and continued by --resume as
// the one-machine sweep writes them.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "LabProgram.h"

namespace {

// Arguments follow a common sweep prefix. Says is only the start of the message after
// "tolvane-lab: error: ", so a case may stop early: "--at: 5 comes after 5" leaves whatever
// follows unchecked.
struct Refusal {
  const char* Arguments;
  const char* Says;
};

TEST(StepDesignOptions, RefusalsAreOneLineNamingTheOption) {
  const std::string sweep = "sweep --csv out.csv --seeds 1..2 ";
  // Holds --setup mix because --mix without it is refused for that alone, as the last refusal
  // below shows, and the pairs would never be what is tested.
  const std::string mix = "sweep --csv out.csv --seeds 1 --setup mix ";
  const Refusal cases[] = {
      {"--generations 100 --steps s.csv --at 0,10,150",
       "--at: 150 is beyond --generations 100"},
      {"--steps s.csv --at 0,10,5",
       "--at: 5 comes after 10: list the generations ascending, each once"},
      {"--steps s.csv --at 0,5,5", "--at: 5 comes after 5"},
      {"--steps s.csv --at 0,x", "--at: 'x' is not a whole number"},
      {"--steps s.csv --at 0,5 --every 5",
       "--at lists the step generations in place of --every: give one"},
      {"--at 0,5",
       "--at goes with --steps, --stats, --correlation or --cluster-sizes"},
      {"--steps s.csv --every log:0",
       "--every log:K: '0' is not a whole number in 1..1000"},
      {"--steps s.csv --every log:1001",
       "--every log:K: '1001' is not a whole number in 1..1000"},
      {"--steps s.csv --every log:", "--every log:K: '' is not a whole number"},
      {"--steps s.csv --every lg:3", "--every: 'lg:3' is not a whole number"},
  };
  const Refusal mixes[] = {
      {"--mix 50/50,40/40,50/50", "--mix: 50/50 is given twice"},
      {"--mix 40/40,60/50",
       "--mix: 60/50 makes 110 %: a cell's chances add up to at most 100"},
      {"--mix 50-50", "--mix: '50-50' is not a pair A/B of percentages"},
      {"--mix 101/0", "--mix: '101' is not a whole number in 0..100"},
      {"--mix 50/50 --a 10 --b 10",
       "--mix gives the mix's pairs in place of --a and --b: give one"},
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto refused = [&](const std::string& arguments, const char* says) {
    const Result outcome = RunLab(arguments, folder.path());
    EXPECT_EQ(outcome.ExitCode, 2) << arguments;
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed before the error.
    EXPECT_EQ(outcome.Out.rfind(std::string("tolvane-lab: error: ") + says, 0),
              0U)
        << arguments << "\n"
        << outcome.Out;
    EXPECT_EQ(std::count(outcome.Out.begin(), outcome.Out.end(), '\n'), 1)
        << outcome.Out;
  };
  for (const Refusal& c : cases) {
    refused(sweep + c.Arguments, c.Says);
  }
  for (const Refusal& c : mixes) {
    refused(mix + c.Arguments, c.Says);
  }
  refused(sweep + "--mix 50/50", "--mix gives the mix of --setup mix");
  // Looked at once, after all the cases: a refusal that came only after out.csv or s.csv was made
  // would show here.
  EXPECT_TRUE(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                  .isEmpty());
}

// The generation column of a --steps file, run by run: "0,1,10|0,1,10".
std::string StepGenerations(const std::string& steps, int column) {
  // column is the number of fields before the generation, and those fields together name the run.
  // With column 2, the row "0,36,10,..." gives the run "0,36," and the generation "10".
  std::string runs;
  std::string lastRun;
  // Starts after the header row. An empty text gives npos + 1, which is 0, so the loop does not
  // run and the result is empty.
  std::size_t line = steps.find('\n') + 1;
  // Each row must end in a newline, the last one too: the step to the next row counts on finding
  // it.
  while (line < steps.size()) {
    const std::size_t end = steps.find('\n', line);
    std::string fields = steps.substr(line, end - line);
    std::size_t at = 0;
    for (int i = 0; i < column; ++i) {
      at = fields.find(',', at) + 1;
    }
    const std::string run = fields.substr(0, at);
    const std::string generation = fields.substr(at, fields.find(',', at) - at);
    // A run is compared only with the row before it, so rows of two runs that were interleaved
    // would show as extra groups between bars.
    runs += runs.empty() ? "" : (run == lastRun ? "," : "|");
    runs += generation;
    lastRun = run;
    line = end + 1;
  }
  return runs;
}

TEST(StepDesignOptions, StepRowsComeAtTheDesignsGenerationsOnly) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The second sweep runs to 900 but lists neither 0 nor 900, so a row added unasked for the start
  // or the end would show in its generations.
  const Result outcome = Shell(
      "$LAB sweep --quiet --slider 0,10 --seeds 36 --generations 1000 "
      "--every log:1 --steps log.csv --csv f.csv && "
      "$LAB sweep --quiet --slider 0 --seeds 36 --generations 900 "
      "--at 3,7,898 --steps at.csv --stats stats.csv --csv g.csv",
      folder.path());
  ASSERT_EQ(outcome.ExitCode, 0) << outcome.Out;
  // slider,seed,generation,...: slider 0 cycles and 10 stands still, their
  // rows written from the cycle.
  EXPECT_EQ(StepGenerations(Contents(folder.filePath("log.csv")), 2),
            "0,1,10,100,1000|0,1,10,100,1000");
  EXPECT_EQ(StepGenerations(Contents(folder.filePath("at.csv")), 2), "3,7,898");
  // slider,generation,runs,...
  EXPECT_EQ(StepGenerations(Contents(folder.filePath("stats.csv")), 1),
            "3,7,898");
  EXPECT_NE(Contents(folder.filePath("log.csv.json")).find("\"log:1\""),
            std::string::npos);
}

// A paired mix's and a log design's shards merge into the one-machine
// sweep's bytes, and an interrupted one continues into them.
TEST(StepDesignOptions, ShardsMergeAndResumeContinuesAsOneMachine) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Three pairs, two slider positions, three seeds and two thresholds make 36 runs, so both shards
  // and the cut files have several axes to keep in order.
  const std::string sweep =
      "$LAB sweep --quiet --setup mix --mix 50/50,30/60,40/40 --slider 2,5 "
      "--seeds 1..3 --generations 300 --every log:4 --b-dies-with 4,5 ";
  // The parts are given to merge in reverse, so the order of the arguments cannot be what puts the
  // rows right. For the resume, head keeps the header and six rows: six runs of f.csv but fewer of
  // s.csv, which has several rows a run, so the two files stop at different runs. The sidecars
  // lose their "file" block and gain "partial" to match.
  const Result outcome = Shell(
      sweep + "--csv f.csv --steps s.csv --stats st.csv --summary su.csv && " +
          sweep +
          "--shard 0/2 --csv f0.csv --steps s0.csv --stats st0.csv "
          "--summary su0.csv && " +
          sweep +
          "--shard 1/2 --csv f1.csv --steps s1.csv --stats st1.csv "
          "--summary su1.csv && "
          "for t in f s st su; do $LAB merge ${t}1.csv ${t}0.csv --out "
          "m$t.csv && cmp $t.csv m$t.csv || exit 1; done && "
          // The sweep cut short: its files as partial ones beside their
          // sidecars, which --resume finishes.
          "for t in f s; do head -n 7 $t.csv > r$t.csv.partial && "
          "sed -e '/\"file\": {/,/}/d' -e 's/\"output\"/\"partial\": true, "
          "\"output\"/' $t.csv.json > r$t.csv.partial.json; done && " +
          sweep +
          "--csv rf.csv --steps rs.csv --resume && cmp f.csv rf.csv && cmp "
          "s.csv rs.csv",
      folder.path());
  // A cmp that finds a difference fails the whole command, through exit 1 in the loop and the &&
  // chain at the end, and Out then says which files differ.
  EXPECT_EQ(outcome.ExitCode, 0) << outcome.Out;
}

}  // namespace
