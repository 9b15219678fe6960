#include "Setups.h"

namespace {

void ReportCounters(Land& land, LandView& view) {
  land.Iterations = 0;
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  view.ShowIterations(0);
}

void FillLand(Land& land, LandView& view, CellState state) {
  for (int x = 0; x < LandSize; ++x) {
    for (int y = 0; y < LandSize; ++y) {
      land.Current[CellIndex(x, y)] = static_cast<std::uint8_t>(state);
      view.ShowCell(x, y, state);
    }
  }
}

}  // namespace

void EmptyLand(Land& land, LandView& view) {
  land.Next.fill(static_cast<std::uint8_t>(CellState::Empty));
  FillLand(land, view, CellState::Empty);
  land.PopulationA = 0;
  land.PopulationB = 0;
  ReportCounters(land, view);
}

void AllGroupA(Land& land, LandView& view) {
  FillLand(land, view, CellState::GroupA);
  land.PopulationA = CellCount;
  land.PopulationB = 0;
  ReportCounters(land, view);
}

void AllGroupB(Land& land, LandView& view) {
  FillLand(land, view, CellState::GroupB);
  land.PopulationA = 0;
  land.PopulationB = CellCount;
  ReportCounters(land, view);
}

void RandomPeople(Land& land, RandomSource& random, LandView& view,
                  std::uint32_t calendarSeconds) {
  SeedRandom(random, calendarSeconds);
  land.PopulationA = 0;
  land.PopulationB = 0;
  for (int x = 0; x < LandSize; ++x) {
    for (int y = 0; y < LandSize; ++y) {
      const auto state = static_cast<CellState>(RandomBelow(random, 3));
      if (state == CellState::GroupA) {
        land.PopulationA += 1;
      } else if (state == CellState::GroupB) {
        land.PopulationB += 1;
      }
      land.Current[CellIndex(x, y)] = static_cast<std::uint8_t>(state);
      view.ShowCell(x, y, state);
    }
  }
  ReportCounters(land, view);
}
