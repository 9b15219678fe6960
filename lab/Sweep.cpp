#include "Sweep.h"

#include <thread>

#include "ChangeCounter.h"
#include "GenerationRule.h"
#include "Setups.h"

namespace {

SweepRow OneRun(int slider, std::uint32_t seed, int generations) {
  Land land;
  RandomSource random;
  ChangeCounter view;
  RandomPeople(land, random, view, seed);
  SetBirthThreshold(land, 10 - slider);
  SweepRow row{slider, seed, land.PopulationA, land.PopulationB, {}};
  if (land.PopulationA == 0 || land.PopulationB == 0) {
    row.EndedAt = 0;
  }
  for (int generation = 1; generation <= generations; ++generation) {
    const std::uint64_t before = random.State;
    view.Changed = 0;
    ComputeNextGeneration(land, random);
    CommitGeneration(land, view);
    // Unchanged, and no draw could give a birth later: a fixed point.
    const bool still = view.Changed == 0 &&
                       (random.State == before || land.BirthThreshold <= 0);
    if (!row.EndedAt &&
        (still || land.PopulationA == 0 || land.PopulationB == 0)) {
      row.EndedAt = generation;
    }
    if (still) {
      break;
    }
  }
  row.FinalA = land.PopulationA;
  row.FinalB = land.PopulationB;
  return row;
}

}  // namespace

std::vector<SweepRow> RunSweep(const SweepPlan& plan, std::atomic<int>* done) {
  const std::size_t seeds = plan.LastSeed - plan.FirstSeed + 1ULL;
  std::vector<SweepRow> rows(plan.Sliders.size() * seeds);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < rows.size(); i = next++) {
      rows[i] = OneRun(plan.Sliders[i / seeds],
                       plan.FirstSeed + static_cast<std::uint32_t>(i % seeds),
                       plan.Generations);
      if (done != nullptr) {
        ++*done;
      }
    }
  };
  std::vector<std::thread> workers;
  for (int job = 1; job < plan.Jobs; ++job) {
    workers.emplace_back(work);
  }
  work();
  for (std::thread& worker : workers) {
    worker.join();
  }
  return rows;
}
