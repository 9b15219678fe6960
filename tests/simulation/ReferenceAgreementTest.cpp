#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "GenerationRule.h"
#include "LandGrid.h"
#include "RecordingView.h"
#include "ReferenceRule.h"
#include "Setups.h"
#include "WidthName.h"

namespace {

constexpr int Generations = 1000;

struct AgreementCase {
  const char* Name;
  std::int32_t Threshold;
  std::uint32_t Seed;
  int EditEvery;  // hand edits every this many generations; 0 for none
};

// How the generation is committed: as the window does, reporting every
// changed cell, or for a run nobody watches.
enum class Commit { Watched, Unwatched };

// Every vector width of the rule that the processor has, with either
// commit.
class AgreesWithReference
    : public testing::TestWithParam<
          std::tuple<AgreementCase, VectorWidth, Commit>> {};

// After a commit the next layer is moot: `next` says whether to compare it.
void ExpectSameLand(const Land& real, const Land& reference, int generation,
                    bool next) {
  ASSERT_EQ(CurrentCells(real), CurrentCells(reference))
      << "generation " << generation;
  if (next) {
    ASSERT_EQ(NextCells(real), NextCells(reference))
        << "generation " << generation;
  }
  ASSERT_EQ(real.PopulationA, reference.PopulationA)
      << "generation " << generation;
  ASSERT_EQ(real.PopulationB, reference.PopulationB)
      << "generation " << generation;
}

TEST_P(AgreesWithReference, BitForBitOverManyGenerations) {
  const auto& [c, width, commit] = GetParam();
  if (width > WidestVectors()) {
    GTEST_SKIP() << "the processor lacks these vectors";
  }
  Land real;
  RandomSource realRandom;
  NullView ignored;
  RandomPeople(real, realRandom, ignored, c.Seed);
  SetBirthThreshold(real, c.Threshold);
  Land reference = real;
  RandomSource referenceRandom = realRandom;
  std::mt19937 edits(c.Seed);
  std::uniform_int_distribution<int> cell(0, LandSize - 1);

  RecordingView realView;
  RecordingView referenceView;
  for (int generation = 1; generation <= Generations; ++generation) {
    if (c.EditEvery != 0 && generation % c.EditEvery == 0) {
      for (int i = 0; i < 200; ++i) {
        const int x = cell(edits);
        const int y = cell(edits);
        CycleCell(real, x, y);
        CycleCell(reference, x, y);
      }
    }
    const RandomSource before = referenceRandom;
    const std::int32_t populationA = reference.PopulationA;
    const std::int32_t populationB = reference.PopulationB;
    const GenerationResult result =
        ComputeNextGeneration(real, realRandom, width);
    ReferenceComputeNextGeneration(reference, referenceRandom);
    ASSERT_EQ(realRandom.State, referenceRandom.State)
        << "generation " << generation;
    ExpectSameLand(real, reference, generation, true);
    ASSERT_EQ(result.Draws, DrawsBetween(before, referenceRandom, real.Cells()))
        << "generation " << generation;
    ASSERT_EQ(result.BornA - result.DiedA, reference.PopulationA - populationA);
    ASSERT_EQ(result.BornB - result.DiedB, reference.PopulationB - populationB);

    realView.Reports.clear();
    referenceView.Reports.clear();
    const int copied = commit == Commit::Watched
                           ? CommitGeneration(real, realView)
                           : CommitUnwatched(real);
    ReferenceCommitGeneration(reference, referenceView);
    if (commit == Commit::Watched) {
      ASSERT_EQ(realView.Reports, referenceView.Reports)
          << "generation " << generation;
    } else {
      ASSERT_TRUE(realView.Reports.empty()) << "generation " << generation;
    }
    ASSERT_EQ(copied, static_cast<int>(referenceView.Reports.size()) - 1)
        << "every report but the populations is a copied cell";
    ExpectSameLand(real, reference, generation, false);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RandomLands, AgreesWithReference,
    testing::Combine(
        testing::Values(AgreementCase{"EveryBirthSucceeds", 10, 1, 0},
                        AgreementCase{"MostBirthsSucceed", 7, 2, 0},
                        AgreementCase{"HalfTheBirthsSucceed", 5, 3, 0},
                        AgreementCase{"FewBirthsSucceed", 1, 4, 0},
                        AgreementCase{"NoBirthSucceeds", 0, 5, 0},
                        AgreementCase{"HandEditedEveryBirth", 10, 6, 25},
                        AgreementCase{"HandEditedSomeBirths", 4, 7, 10},
                        AgreementCase{"HandEditedNoBirth", 0, 8, 50}),
        testing::Values(VectorWidth::Baseline, VectorWidth::Avx2,
                        VectorWidth::Avx512),
        testing::Values(Commit::Watched, Commit::Unwatched)),
    [](const auto& info) {
      const bool watched = std::get<2>(info.param) == Commit::Watched;
      return std::string(std::get<0>(info.param).Name) +
             NameOf(std::get<1>(info.param)) + (watched ? "" : "Unwatched");
    });

// Lands of every shape and rules of the family. Each start is run once by
// the reference and, in step with it, by every width the processor has
// with either commit, for every rule below; the runs see the same hand
// edits. Over the rules' runs of each start, births are drawn for, people
// die and cells on the edges change, so that the draws, the deaths and the
// seams are all compared.

struct ShapeCase {
  LandShape Shape;
  int Generations;  // fewer on the large lands, which take longer
};

struct StartCase {
  const char* Name;
  bool HandBuilt;  // a small grid across the corner seam; else random
  std::int32_t BirthThreshold;
  int EditEvery;  // hand edits every this many generations; 0 for none
};

// The window's rule, each threshold at either bound, and one in between.
constexpr RuleFamily Rules[] = {{3, 3}, {0, 9}, {9, 0}, {2, 6}};

// A grid placed at the land's last column and row, so that it wraps over
// both seams; it fits the smallest land.
const Grid CornerGrid = {"AB.", "BAB", "..A"};

std::string NameOf(LandShape shape) {
  return std::to_string(shape.Width) + "x" + std::to_string(shape.Height);
}

void Start(const StartCase& start, std::uint32_t seed, Land& land,
           RandomSource& random) {
  if (start.HandBuilt) {
    EmptyLand(land);
    PlaceGrid(land, land.Width() - 1, land.Height() - 1, CornerGrid);
    SeedRandom(random, seed);
  } else {
    RandomPeople(land, random, seed);
  }
  SetBirthThreshold(land, start.BirthThreshold);
}

// One real run beside the reference's.
struct RealRun {
  VectorWidth Width;
  Commit How;
  Land TheLand;
  RandomSource Random;
  RecordingView View;
};

// What a run beside the reference has seen, to show what it compared.
struct Seen {
  long Draws = 0;
  long Deaths = 0;
  long EdgeChanges = 0;  // changed cells in the first or last row or column
};

class AgreesAtAnyShape
    : public testing::TestWithParam<std::tuple<ShapeCase, StartCase>> {};

TEST_P(AgreesAtAnyShape, BitForBitForEveryRuleWidthAndCommit) {
  const auto& [shape, start] = GetParam();
  std::uint32_t seed = 20261218;
  Seen seen;
  for (const RuleFamily& rule : Rules) {
    SCOPED_TRACE("rule " + std::to_string(rule.ASurvivesWith) + "/" +
                 std::to_string(rule.BDiesWith));
    seed += 1;
    Land reference(shape.Shape);
    RandomSource referenceRandom;
    Start(start, seed, reference, referenceRandom);
    reference.Rule = rule;
    std::vector<RealRun> runs;
    for (const VectorWidth width :
         {VectorWidth::Baseline, VectorWidth::Avx2, VectorWidth::Avx512}) {
      if (width > WidestVectors()) {
        continue;
      }
      for (const Commit how : {Commit::Watched, Commit::Unwatched}) {
        runs.push_back({width, how, reference, referenceRandom, {}});
      }
    }
    std::mt19937 edits(seed);
    std::uniform_int_distribution<int> column(0, reference.Width() - 1);
    std::uniform_int_distribution<int> row(0, reference.Height() - 1);
    RecordingView referenceView;
    for (int generation = 1; generation <= shape.Generations; ++generation) {
      if (start.EditEvery != 0 && generation % start.EditEvery == 0) {
        for (int i = 0; i < 5; ++i) {
          const int x = column(edits);
          const int y = row(edits);
          CycleCell(reference, x, y);
          for (RealRun& run : runs) {
            CycleCell(run.TheLand, x, y);
          }
        }
      }
      const RandomSource before = referenceRandom;
      const std::int32_t peopleBefore =
          reference.PopulationA + reference.PopulationB;
      ReferenceComputeNextGeneration(reference, referenceRandom);
      referenceView.Reports.clear();
      ReferenceCommitGeneration(reference, referenceView);
      const int draws =
          DrawsBetween(before, referenceRandom, reference.Cells());
      for (RealRun& run : runs) {
        SCOPED_TRACE(std::string(NameOf(run.Width)) +
                     (run.How == Commit::Watched ? "" : " unwatched") +
                     ", generation " + std::to_string(generation));
        const GenerationResult result =
            ComputeNextGeneration(run.TheLand, run.Random, run.Width);
        ASSERT_EQ(NextCells(run.TheLand), NextCells(reference));
        ASSERT_EQ(run.Random.State, referenceRandom.State);
        ASSERT_EQ(result.Draws, draws);
        ASSERT_EQ(run.TheLand.PopulationA, reference.PopulationA);
        ASSERT_EQ(run.TheLand.PopulationB, reference.PopulationB);
        ASSERT_EQ(result.BornA + result.BornB - result.DiedA - result.DiedB,
                  reference.PopulationA + reference.PopulationB - peopleBefore);
        run.View.Reports.clear();
        const int copied = run.How == Commit::Watched
                               ? CommitGeneration(run.TheLand, run.View)
                               : CommitUnwatched(run.TheLand);
        if (run.How == Commit::Watched) {
          ASSERT_EQ(run.View.Reports, referenceView.Reports);
        } else {
          ASSERT_TRUE(run.View.Reports.empty());
        }
        ASSERT_EQ(copied, static_cast<int>(referenceView.Reports.size()) - 1);
        ASSERT_EQ(CurrentCells(run.TheLand), CurrentCells(reference));
      }
      seen.Draws += draws;
      for (const Report& report : referenceView.Reports) {
        if (report.What != Report::Kind::Cell) {
          continue;
        }
        seen.Deaths += static_cast<long>(report.Third ==
                                         static_cast<int>(CellState::Empty));
        seen.EdgeChanges += static_cast<long>(
            report.First == 0 || report.First == reference.Width() - 1 ||
            report.Second == 0 || report.Second == reference.Height() - 1);
      }
    }
  }
  EXPECT_GT(seen.Draws, 0);
  EXPECT_GT(seen.Deaths, 0);
  EXPECT_GT(seen.EdgeChanges, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, AgreesAtAnyShape,
    testing::Combine(
        testing::Values(ShapeCase{{3, 3}, 200}, ShapeCase{{4, 3}, 200},
                        ShapeCase{{7, 5}, 200}, ShapeCase{{63, 65}, 60},
                        ShapeCase{{64, 64}, 60}, ShapeCase{{100, 100}, 60},
                        ShapeCase{{129, 7}, 100}, ShapeCase{{1000, 1000}, 2},
                        ShapeCase{{4096, 3}, 30}),
        testing::Values(StartCase{"RandomSetUp", false, 5, 0},
                        StartCase{"RandomSetUpEdited", false, 10, 7},
                        StartCase{"HandBuilt", true, 3, 0})),
    [](const auto& info) {
      return std::get<1>(info.param).Name +
             NameOf(std::get<0>(info.param).Shape);
    });

}  // namespace
