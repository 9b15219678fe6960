// The measures the lab writes are the engine's, row for row, in run and in
// sweep alike.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sstream>

#include "CsvColumns.h"
#include "LabProgram.h"
#include "Replay.h"

namespace {

// Makes one random run's rows with `run` and with a sweep of a single seed, then replays the same
// plan in the test's own process, building line by line the text each file must equal. The plan
// must repeat the commands' seed, slider and generations.
TEST(LabMeasures, AreTheReplayedRunsRowForRow) {
  QTemporaryDir folder;
  // The two commands list the measures in different orders, and --every 1 makes the sweep's step
  // rows as dense as the run's.
  const Result made = Shell(
      "$LAB run --setup random --seed 31 --slider 3 --generations 40 "
      "--measures "
      "segregation,clusters,domain,order,pairs,interface,persistence "
      "--csv run.csv && $LAB sweep --seeds 31..31 --slider 3 --generations 40 "
      "--every 1 --measures persistence,interface,clusters,pairs,order,"
      "segregation,domain --steps steps.csv --csv /dev/null",
      folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  MeasureSet all;
  for (const MeasureName& measure : MeasureNames) {
    all.Add(measure.Kind);
  }
  std::string expected = CsvHeader(RowColumns(all)) + "\n";
  std::string expectedSteps =
      "slider,seed," + CsvHeader(RowColumns(all)) + "\n";
  RunPlan plan;
  plan.Setup = SetupKind::Random;
  plan.Seed = 31;
  plan.Slider = 3;
  plan.Generations = 40;
  ReplayRun(
      plan,
      [&](const RunState&, const GenerationRow& row) {
        expected += CsvLine(RowColumns(all), row) + "\n";
        // A step row is the run's row behind its slider and seed, here 3 and 31.
        expectedSteps += "3,31," + CsvLine(RowColumns(all), row) + "\n";
      },
      all);
  EXPECT_EQ(Contents(folder.filePath("run.csv")), expected);
  EXPECT_EQ(Contents(folder.filePath("steps.csv")), expectedSteps);
  // Both expected headers come from RowColumns, so only this literal pins the column names and
  // their order.
  EXPECT_EQ(expected.substr(0, expected.find('\n')),
            "generation,group_a,group_b,cells_changed,draws,pairs_aa,pairs_bb,"
            "pairs_ab,pairs_ae,pairs_be,pairs_ee,unchanged,clusters_a,"
            "largest_a,clusters_b,largest_b,interface,order,largest_share_a,"
            "largest_share_b,segregation_a,segregation_b,domain_a,domain_b")
      << "the measures in their table's order, whatever the order asked";
}

}  // namespace
