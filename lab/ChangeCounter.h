#pragma once

#include "LandView.h"

// A view that counts the cells reported to it and ignores everything else.
class ChangeCounter final : public LandView {
 public:
  int Changed = 0;
  void ShowCell(int, int, CellState) override { ++Changed; }
  void ShowPopulations(std::int32_t, std::int32_t) override {}
  void ShowIterations(std::int32_t) override {}
};
