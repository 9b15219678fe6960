#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "LandView.h"

// A LandView that keeps every report, in order, for tests to compare.
struct Report {
  enum class Kind { Cell, Populations, Iterations };
  Kind What = Kind::Cell;
  int First = 0;   // x, populationA or iterations
  int Second = 0;  // y or populationB
  int Third = 0;   // the cell's state

  friend bool operator==(const Report&, const Report&) = default;
};

std::ostream& operator<<(std::ostream& out, const Report& report);

Report CellReport(int x, int y, CellState state);
Report PopulationsReport(std::int32_t populationA, std::int32_t populationB);
Report IterationsReport(std::int32_t iterations);

class RecordingView final : public LandView {
 public:
  std::vector<Report> Reports;

  void ShowCell(int x, int y, CellState state) override;
  void ShowPopulations(std::int32_t populationA,
                       std::int32_t populationB) override;
  void ShowIterations(std::int32_t iterations) override;
};
