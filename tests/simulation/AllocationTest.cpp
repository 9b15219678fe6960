// Counts every heap allocation made while a flag is up, by replacing the
// global allocation functions of this test program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "GenerationRule.h"
#include "RecordingView.h"
#include "Setups.h"

// The lands' layers are freed by the replaced delete below, inlined into
// this file, which GCC takes for a free of memory from the standard new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

bool counting = false;
long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (counting) {
    ++allocations;
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(AllocationCounter, SeesAnAllocation) {
  static int* volatile probe = nullptr;
  counting = true;
  probe = new int(1);
  counting = false;
  delete probe;
  EXPECT_EQ(allocations, 1);
  allocations = 0;
}

// The window's land and one of another shape, each made before the count
// starts.
class AllocationByShape : public testing::TestWithParam<LandShape> {};

TEST_P(AllocationByShape, AllocatesNothingWhileRunning) {
  Land land(GetParam());
  RandomSource random;
  NullView view;
  RandomPeople(land, random, view, 9);
  counting = true;
  for (const std::int32_t threshold : {10, 5, 0}) {
    SetBirthThreshold(land, threshold);
    for (int generation = 0; generation < 500; ++generation) {
      if (generation % 100 == 0) {
        CycleCell(land, generation % land.Width(), 7 % land.Height());
      }
      ComputeNextGeneration(land, random);
      // The window's commit and the one of runs nobody watches, in turn.
      if (generation % 2 == 0) {
        CommitGeneration(land, view);
      } else {
        CommitUnwatched(land);
      }
    }
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
  allocations = 0;
}

INSTANTIATE_TEST_SUITE_P(GenerationRule, AllocationByShape,
                         testing::Values(LandShape{}, LandShape{63, 5}));

}  // namespace
