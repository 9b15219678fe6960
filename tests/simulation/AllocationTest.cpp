// Counts every heap allocation made while a flag is up, by replacing the
// global allocation functions of this test program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "GenerationRule.h"
#include "RecordingView.h"
#include "Setups.h"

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

TEST(GenerationRule, AllocatesNothingWhileRunning) {
  Land land;
  RandomSource random;
  NullView view;
  RandomPeople(land, random, view, 9);
  counting = true;
  for (const std::int32_t threshold : {10, 5, 0}) {
    SetBirthThreshold(land, threshold);
    for (int generation = 0; generation < 500; ++generation) {
      if (generation % 100 == 0) {
        CycleCell(land, generation % LandSize, 7);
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
}

}  // namespace
