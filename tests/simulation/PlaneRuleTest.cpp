// The rule on bit planes against a plain rule written here cell by cell, on
// lands of many sizes (the seams of words and vectors in both directions)
// and with many constants, on every vector width the processor has.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "PlaneGeneration.h"
#include "PlaneLayout.h"
#include "WidthName.h"

namespace {

using Cells = std::vector<std::uint8_t>;

// Cells lie column by column, at x * Height + y, with 0 for empty.
struct PlainLand {
  int Width;
  int Height;
  Cells Current;

  // Takes coordinates one step outside the land. The size is added first because % keeps the sign
  // in C++: -1 on a width of 7 becomes 6, and 7 becomes 0.
  CellState At(int x, int y) const {
    x = (x + Width) % Width;
    y = (y + Height) % Height;
    return static_cast<CellState>(Current[x * Height + y]);
  }
};

// The rule straight from its table, cell by cell in scan order.
GenerationResult PlainGeneration(const PlainLand& land, const PlaneRule& rule,
                                 RandomSource& random, Cells& next) {
  GenerationResult result;
  // Starts as a copy, so only births and deaths need writing. Neighbours are read from
  // land.Current throughout, so a change made here cannot affect cells visited later.
  next = land.Current;
  // This order decides which cell gets which random number, so the bit planes must draw in the
  // same order to agree.
  for (int x = 0; x < land.Width; ++x) {
    for (int y = 0; y < land.Height; ++y) {
      int nA = 0;
      int nB = 0;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          if (dx != 0 || dy != 0) {
            nA +=
                static_cast<int>(land.At(x + dx, y + dy) == CellState::GroupA);
            nB +=
                static_cast<int>(land.At(x + dx, y + dy) == CellState::GroupB);
          }
        }
      }
      std::uint8_t& cell = next[x * land.Height + y];
      switch (land.At(x, y)) {
        case CellState::Empty:
          if (nA != nB) {
            // A draw is made and counted for each strict majority, even at threshold 0 where no
            // birth can follow, because the generator's state is compared too.
            ++result.Draws;
            if (RandomBelow(random, BirthChances) < rule.BirthThreshold) {
              const bool a = nA > nB;
              cell = static_cast<std::uint8_t>(a ? CellState::GroupA
                                                 : CellState::GroupB);
              ++(a ? result.BornA : result.BornB);
            }
          }
          break;
        case CellState::GroupA:
          // A cell has at most eight neighbours, so 0 here means A never dies and 9 that it always
          // does. For B below it is the other way round: 0 always kills it and 9 never.
          if (nB < rule.ASurvivesWith) {
            cell = 0;
            ++result.DiedA;
          }
          break;
        case CellState::GroupB:
          if (nA >= rule.BDiesWith) {
            cell = 0;
            ++result.DiedB;
          }
          break;
      }
    }
  }
  return result;
}

struct Size {
  int Width;
  int Height;
};

struct Constants {
  const char* Name;
  PlaneRule Rule;
};

void PrintTo(const Size& size, std::ostream* out) {
  *out << size.Width << " x " << size.Height;
}

void PrintTo(const Constants& constants, std::ostream* out) {
  *out << constants.Name;
}

// Combines 15 sizes, 7 sets of constants and 3 widths into 315 cases.
class PlanesAgree
    : public testing::TestWithParam<std::tuple<Size, Constants, VectorWidth>> {
};

// A random land of `people` in 0..1: that share of cells taken, half by
// each group.
Cells RandomCells(int count, double people, std::uint32_t seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<double> chance(0, 1);
  Cells cells(count);
  for (std::uint8_t& cell : cells) {
    const double draw = chance(engine);
    // One number settles both questions: with people at 0.6, a draw below 0.3 gives 1, one from
    // 0.3 up to 0.6 gives 2, and the rest stay empty.
    cell = draw >= people ? 0 : draw < people / 2 ? 1 : 2;
  }
  return cells;
}

TEST_P(PlanesAgree, BitForBitOverGenerations) {
  const auto& [size, constants, width] = GetParam();
  // Skipped before any plane is computed, since running instructions the processor lacks would end
  // the whole test program.
  if (width > WidestVectors()) {
    GTEST_SKIP() << "the processor lacks these vectors";
  }
  for (const double people : {0.15, 0.6, 0.95}) {
    // The seed depends on the size alone (3 x 3 gives 3 * 7919 + 3 = 23760), so each set of
    // constants and each vector width starts from the same lands.
    PlainLand plain{size.Width, size.Height,
                    RandomCells(size.Width * size.Height, people,
                                static_cast<std::uint32_t>(size.Width * 7919 +
                                                           size.Height))};
    LandPlanes planes(size.Width, size.Height);
    LoadPlanes(planes.Layout, plain.Current.data(), planes.CurrentA,
               planes.CurrentB);
    RandomSource plainRandom{0x1234'5678'9ABC'DEF0U};
    // Both sides start from the same state and must stay in step from then on.
    RandomSource planesRandom = plainRandom;
    // Planes loaded from the cells, to hold the rule's to: equal cells must
    // be equal planes, seams and spare words included.
    LandPlanes loaded(size.Width, size.Height);
    Cells next;
    // Given its full size here because StoreCells gets only a pointer and cannot grow it.
    Cells stored(plain.Current.size());
    for (int generation = 1; generation <= 40; ++generation) {
      SCOPED_TRACE("people " + std::to_string(people) + ", generation " +
                   std::to_string(generation));
      const GenerationResult expected =
          PlainGeneration(plain, constants.Rule, plainRandom, next);
      const GenerationResult got =
          ComputeNextPlanes(planes, constants.Rule, planesRandom, width);
      // Asserts rather than expects, as one wrong generation would make all the later ones differ
      // as well.
      ASSERT_EQ(got, expected);
      ASSERT_EQ(planesRandom.State, plainRandom.State);
      StoreCells(planes.Layout, planes.NextA, planes.NextB, stored.data());
      ASSERT_EQ(stored, next);
      std::vector<int> changed;
      // The visits must come in scan order, since the list is compared with indices gathered in
      // rising order.
      ForEachPlaneCell(planes.Layout, planes.Changed, [&](int x, int y) {
        changed.push_back(x * plain.Height + y);
      });
      std::vector<int> differ;
      for (int i = 0; i < static_cast<int>(next.size()); ++i) {
        if (next[i] != plain.Current[i]) {
          differ.push_back(i);
        }
      }
      ASSERT_EQ(changed, differ);
      // Must follow the reading of NextA, NextB and Changed above, which describe the step before
      // it is committed.
      ASSERT_EQ(CommitPlanes(planes), static_cast<int>(differ.size()));

      LoadPlanes(loaded.Layout, next.data(), loaded.CurrentA, loaded.CurrentB);
      ASSERT_EQ(planes.CurrentA, loaded.CurrentA);
      ASSERT_EQ(planes.CurrentB, loaded.CurrentB);
      // The plain side's own commit, done last because the list of differing cells needs the old
      // generation.
      plain.Current = next;
    }
  }
}

// Gives names that start like 3x3_Specified_ and end with the vector width. All three parts are
// needed to keep them unique, which GoogleTest demands.
std::string NameOfCase(
    const testing::TestParamInfo<PlanesAgree::ParamType>& info) {
  const auto& [size, constants, width] = info.param;
  return std::to_string(size.Width) + "x" + std::to_string(size.Height) + "_" +
         constants.Name + "_" + NameOf(width);
}

// Sizes at and around the words' 64 cells in y and the vectors' 2, 4 and 8
// columns in x, the smallest land, and long thin ones.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PlanesAgree,
    testing::Combine(testing::Values(Size{3, 3}, Size{4, 3}, Size{3, 4},
                                     Size{7, 5}, Size{9, 63}, Size{8, 64},
                                     Size{17, 65}, Size{63, 65}, Size{64, 64},
                                     Size{100, 100}, Size{129, 7}, Size{5, 128},
                                     Size{11, 191}, Size{4096, 3},
                                     Size{3, 700}),
                     testing::Values(Constants{"Specified", {3, 3, 10}},
                                     Constants{"Drawn", {3, 3, 5}},
                                     Constants{"NoBirths", {3, 3, 0}},
                                     Constants{"ALivesBDies", {0, 0, 7}},
                                     Constants{"ADiesBLives", {9, 9, 3}},
                                     Constants{"Mixed", {5, 2, 9}},
                                     Constants{"Mixed2", {1, 8, 10}}),
                     testing::Values(VectorWidth::Baseline, VectorWidth::Avx2,
                                     VectorWidth::Avx512)),
    NameOfCase);

}  // namespace
