/*
 * Finds clusters by flood fill, using an explicit stack instead of recursion. The scan starts a
 * fill at each cell of the group not yet reached, and the fill empties its stack before the scan
 * goes on.
 */
#include "PlainClusters.h"

#include <utility>

namespace {

int Wrap(int index, int side) { return (index + side) % side; }

}  // namespace

std::vector<int> PlainClusterSizes(const Land& land, CellState group) {
  const int width = land.Width();
  const int height = land.Height();
  std::vector<bool> reached(land.Cells());
  const auto take = [&](int x, int y) {
    if (CurrentCell(land, x, y) != group || reached[(x * height) + y]) {
      return false;
    }
    // Marked when taken, not when popped, so a cell with several neighbours in the cluster is
    // stacked and counted once.
    reached[(x * height) + y] = true;
    return true;
  };
  std::vector<int> sizes;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (!take(x, y)) {
        continue;
      }
      int size = 0;
      std::vector<std::pair<int, int>> open = {{x, y}};
      while (!open.empty()) {
        const auto [cx, cy] = open.back();
        open.pop_back();
        ++size;
        for (int dx = -1; dx <= 1; ++dx) {
          for (int dy = -1; dy <= 1; ++dy) {
            const int nx = Wrap(cx + dx, width);
            const int ny = Wrap(cy + dy, height);
            if (take(nx, ny)) {
              open.emplace_back(nx, ny);
            }
          }
        }
      }
      sizes.push_back(size);
    }
  }
  return sizes;
}
