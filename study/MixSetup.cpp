/*
 * Fills a land cell by cell from one freshly seeded random stream, counting each group's people as
 * it places them.
 */
#include "MixSetup.h"

void MixedPeople(Land& land, RandomSource& random, std::uint32_t seed,
                 int aPercent, int bPercent) {
  SeedRandom(random, seed);
  constexpr std::int32_t Percent = 100;
  land.PopulationA = 0;
  land.PopulationB = 0;
  for (int i = 0; i < land.Cells(); ++i) {
    // With 30 and 20, draws 0..29 give A, 30..49 B and 50..99 an empty cell.
    const std::int32_t draw = RandomBelow(random, Percent);
    CellState state = CellState::Empty;
    if (draw < aPercent) {
      state = CellState::GroupA;
      ++land.PopulationA;
    } else if (draw < aPercent + bPercent) {
      state = CellState::GroupB;
      ++land.PopulationB;
    }
    land.Current[i] = static_cast<std::uint8_t>(state);
  }
  land.Iterations = 0;
}
