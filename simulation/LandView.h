#pragma once

#include <cstdint>

#include "CellState.h"

// What the simulation tells whoever shows the land. The simulation never
// draws; it calls these, synchronously and in a fixed order, from the set-ups
// and from CommitGeneration. Implementations must not change the land from
// inside a report.
class LandView {
 public:
  // Cell (x, y) of the current layer now holds `state`; 0 <= x < the land's
  // Width(), 0 <= y < its Height().
  virtual void ShowCell(int x, int y, CellState state) = 0;
  virtual void ShowPopulations(std::int32_t populationA,
                               std::int32_t populationB) = 0;
  virtual void ShowIterations(std::int32_t iterations) = 0;

 protected:
  LandView() = default;
  LandView(const LandView&) = default;
  LandView& operator=(const LandView&) = default;
  ~LandView() = default;
};

// Ignores every report: for runs that nobody watches.
class NullView final : public LandView {
 public:
  void ShowCell(int, int, CellState) override {}
  void ShowPopulations(std::int32_t, std::int32_t) override {}
  void ShowIterations(std::int32_t) override {}
};
