/*
 * Turns each view call into a Report appended to Reports, built by the same factory functions a
 * test can use for its expected values, and prints a report as the call it stands for.
 */
#include "RecordingView.h"

std::ostream& operator<<(std::ostream& out, const Report& report) {
  switch (report.What) {
    case Report::Kind::Cell:
      return out << "ShowCell(" << report.First << ", " << report.Second << ", "
                 << report.Third << ")";
    case Report::Kind::Populations:
      return out << "ShowPopulations(" << report.First << ", " << report.Second
                 << ")";
    case Report::Kind::Iterations:
      return out << "ShowIterations(" << report.First << ")";
  }
  // Reached only by a Kind outside the enumerators, which prints nothing.
  return out;
}

Report CellReport(int x, int y, CellState state) {
  return {Report::Kind::Cell, x, y, static_cast<int>(state)};
}

Report PopulationsReport(std::int32_t populationA, std::int32_t populationB) {
  // Fields a kind does not use are 0, because the defaulted equality compares them too.
  return {Report::Kind::Populations, populationA, populationB, 0};
}

Report IterationsReport(std::int32_t iterations) {
  return {Report::Kind::Iterations, iterations, 0, 0};
}

void RecordingView::ShowCell(int x, int y, CellState state) {
  Reports.push_back(CellReport(x, y, state));
}

void RecordingView::ShowPopulations(std::int32_t populationA,
                                    std::int32_t populationB) {
  Reports.push_back(PopulationsReport(populationA, populationB));
}

void RecordingView::ShowIterations(std::int32_t iterations) {
  Reports.push_back(IterationsReport(iterations));
}
