#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "GenerationRule.h"
#include "LandGrid.h"
#include "RecordingView.h"
#include "ReferenceRule.h"
#include "Setups.h"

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

const char* NameOf(VectorWidth width) {
  switch (width) {
    case VectorWidth::Baseline:
      return "Baseline";
    case VectorWidth::Avx2:
      return "Avx2";
    case VectorWidth::Avx512:
      return "Avx512";
  }
  return "";
}

void ExpectSameLand(const Land& real, const Land& reference, int generation) {
  ASSERT_EQ(real.Current, reference.Current) << "generation " << generation;
  ASSERT_EQ(real.Next, reference.Next) << "generation " << generation;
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
    ExpectSameLand(real, reference, generation);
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
    ExpectSameLand(real, reference, generation);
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

}  // namespace
