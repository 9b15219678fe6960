/*
 * Fills a land cell by cell from a freshly seeded random source, counting each group's people as
 * it writes them.
 */
#include "MixSetup.h"

void MixedPeople(Land& land, RandomSource& random, std::uint32_t seed,
                 int aPercent, int bPercent) {
  SeedRandom(random, seed);
  constexpr std::int32_t Percent = 100;
  land.PopulationA = 0;
  land.PopulationB = 0;
  LandPlanes& planes = land.Planes;
  ScanWriter writer(planes.Layout, planes.CurrentA, planes.CurrentB);
  for (int i = 0; i < land.Cells(); ++i) {
    const std::int32_t draw = RandomBelow(random, Percent);
    CellState state = CellState::Empty;
    // With 30 and 20, draws 0 to 29 give GroupA, 30 to 49 GroupB, and 50 to 99 leave the cell
    // empty.
    if (draw < aPercent) {
      state = CellState::GroupA;
      ++land.PopulationA;
    } else if (draw < aPercent + bPercent) {
      state = CellState::GroupB;
      ++land.PopulationB;
    }
    writer.Put(state);
  }
  writer.Finish();
  land.Iterations = 0;
}
