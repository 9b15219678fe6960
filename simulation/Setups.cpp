/*
 * Lays out a starting land and, in the overloads that take a view, shows it: these run the plain
 * set-up first, then pass the finished land to Report. The uniform layouts share FillLand, which
 * sets cells and populations together, while RandomPeople draws its cells and then counts them.
 * Every path leaves Iterations at 0, the number Report shows.
 */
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

void FillLand(Land& land, CellState state, std::int32_t populationA,
              std::int32_t populationB) {
  std::ranges::fill(land.Current, static_cast<std::uint8_t>(state));
  land.PopulationA = populationA;
  land.PopulationB = populationB;
  land.Iterations = 0;
}

}  // namespace

void EmptyLand(Land& land) {
  // FillLand writes only the current layer, so the next one is cleared here.
  std::ranges::fill(land.Next, static_cast<std::uint8_t>(CellState::Empty));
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
  // Has to come first: the chains below start from random.State.
  SeedRandom(random, calendarSeconds);
  // The draws of consecutive cells come from Chains chains of the
  // generator, each Chains steps on per cell: the same draws in the same
  // order, with no step waiting for the one before. The cells past the last
  // whole round of chains take the first chains' next draws.
  constexpr int Chains = 4;
  constexpr RandomJump ToNext = JumpOf(Chains);
  const int cells = land.Cells();
  const int whole = cells - cells % Chains;
  std::uint64_t states[Chains];
  for (int chain = 0; chain < Chains; ++chain) {
    // The state chain + 1 steps past the seeded one, so that cell 0 takes the first draw.
    const RandomJump jump = JumpOf(chain + 1);
    states[chain] = random.State * jump.Multiplier + jump.Increment;
  }
  for (int i = 0; i < whole; i += Chains) {
    for (int chain = 0; chain < Chains; ++chain) {
      land.Current[i + chain] =
          static_cast<std::uint8_t>(ValueOfState(states[chain]) % 3);
      states[chain] = states[chain] * ToNext.Multiplier + ToNext.Increment;
    }
  }
  // With 10 cells whole is 8, and after two rounds states[0] and states[1] stand at the ninth and
  // tenth draws.
  for (int i = whole; i < cells; ++i) {
    land.Current[i] =
        static_cast<std::uint8_t>(ValueOfState(states[i - whole]) % 3);
  }
  // The loops stepped copies of the state, so the generator itself is moved on here, one draw per
  // cell.
  SkipRandom(random, static_cast<std::uint32_t>(cells));
  const auto count = [&](CellState state) {
    return static_cast<std::int32_t>(
        std::count(land.Current.begin(), land.Current.end(),
                   static_cast<std::uint8_t>(state)));
  };
  land.PopulationA = count(CellState::GroupA);
  land.PopulationB = count(CellState::GroupB);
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
