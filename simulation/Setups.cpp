#include "Setups.h"

#include <algorithm>

namespace {

// Goes column by column, y fastest, and reads the populations from the land, so they must be set
// before the call.
void Report(const Land& land, LandView& view) {
  for (int x = 0; x < land.Width(); ++x) {
    for (int y = 0; y < land.Height(); ++y) {
      view.ShowCell(x, y, CurrentCell(land, x, y));
    }
  }
  view.ShowPopulations(land.PopulationA, land.PopulationB);
  view.ShowIterations(0);
}

// Every cell of a pair of planes `state`, seams included; the words past
// the last column stay clear.
void FillPlanes(const PlaneLayout& layout, Plane& a, Plane& b,
                CellState state) {
  for (int x = 0; x < layout.Width; ++x) {
    for (int word = 0; word < layout.Words; ++word) {
      const std::uint64_t cells = layout.Cells(word);
      a[layout.Index(x, word)] = state == CellState::GroupA ? cells : 0;
      b[layout.Index(x, word)] = state == CellState::GroupB ? cells : 0;
    }
  }
  FillSeams(layout, a, b);
}

void FillLand(Land& land, CellState state, std::int32_t populationA,
              std::int32_t populationB) {
  LandPlanes& planes = land.Planes;
  FillPlanes(planes.Layout, planes.CurrentA, planes.CurrentB, state);
  land.PopulationA = populationA;
  land.PopulationB = populationB;
  land.Iterations = 0;
}

}  // namespace

void EmptyLand(Land& land) {
  LandPlanes& planes = land.Planes;
  FillPlanes(planes.Layout, planes.NextA, planes.NextB, CellState::Empty);
  FillLand(land, CellState::Empty, 0, 0);
}

void AllGroupA(Land& land) {
  FillLand(land, CellState::GroupA, land.Cells(), 0);
}

void AllGroupB(Land& land) {
  FillLand(land, CellState::GroupB, 0, land.Cells());
}

void RandomPeople(Land& land, RandomSource& random,
                  std::uint32_t calendarSeconds) {
  SeedRandom(random, calendarSeconds);
  // The draws of consecutive cells come from Chains chains of the
  // generator, each Chains steps on per cell: the same draws in the same
  // order, with no step waiting for the one before. They are made a batch
  // of cells at a time; the cells past the last whole round of chains take
  // the first chains' next draws.
  constexpr int Chains = 4;
  constexpr int Batch = 64 * Chains;
  constexpr RandomJump ToNext = JumpOf(Chains);
  const int cells = land.Cells();
  std::uint64_t states[Chains];
  for (int chain = 0; chain < Chains; ++chain) {
    const RandomJump jump = JumpOf(chain + 1);
    states[chain] = random.State * jump.Multiplier + jump.Increment;
  }
  LandPlanes& planes = land.Planes;
  ScanWriter writer(planes.Layout, planes.CurrentA, planes.CurrentB);
  std::int32_t counts[3] = {};
  std::uint8_t drawn[Batch];
  for (int first = 0; first < cells; first += Batch) {
    const int count = std::min(Batch, cells - first);
    const int whole = count - count % Chains;
    for (int i = 0; i < whole; i += Chains) {
      for (int chain = 0; chain < Chains; ++chain) {
        drawn[i + chain] =
            static_cast<std::uint8_t>(ValueOfState(states[chain]) % 3);
        states[chain] = states[chain] * ToNext.Multiplier + ToNext.Increment;
      }
    }
    for (int i = whole; i < count; ++i) {
      drawn[i] = static_cast<std::uint8_t>(ValueOfState(states[i - whole]) % 3);
    }
    for (int i = 0; i < count; ++i) {
      counts[drawn[i]] += 1;
      writer.Put(static_cast<CellState>(drawn[i]));
    }
  }
  writer.Finish();
  SkipRandom(random, static_cast<std::uint32_t>(cells));
  land.PopulationA = counts[static_cast<int>(CellState::GroupA)];
  land.PopulationB = counts[static_cast<int>(CellState::GroupB)];
  land.Iterations = 0;
}

void EmptyLand(Land& land, LandView& view) {
  EmptyLand(land);
  Report(land, view);
}

void AllGroupA(Land& land, LandView& view) {
  AllGroupA(land);
  Report(land, view);
}

void AllGroupB(Land& land, LandView& view) {
  AllGroupB(land);
  Report(land, view);
}

void RandomPeople(Land& land, RandomSource& random, LandView& view,
                  std::uint32_t calendarSeconds) {
  RandomPeople(land, random, calendarSeconds);
  Report(land, view);
}
