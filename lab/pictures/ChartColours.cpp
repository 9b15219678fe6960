#include "ChartColours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Eleven even samples of the viridis map from its start to 0.85 of its
// length: lighter ones would come too near group B's yellow and fade on a
// white page.
constexpr std::array<std::array<int, 3>, 11> Sequence{{{68, 1, 84},
                                                       {72, 31, 112},
                                                       {68, 58, 131},
                                                       {58, 83, 139},
                                                       {48, 106, 142},
                                                       {39, 126, 142},
                                                       {32, 146, 140},
                                                       {34, 167, 133},
                                                       {59, 187, 117},
                                                       {101, 203, 94},
                                                       {155, 217, 60}}};

}  // namespace

QColor GroupColour(int group) {
  // Group B: the window's yellow, darkened for a white page.
  return group == 0 ? QColor(255, 0, 0) : QColor(200, 160, 0);
}

QColor SeriesColour(std::size_t index, std::size_t count) {
  // Between two samples the colour is mixed from both: they are near enough
  // that the mix stays on the map.
  constexpr auto Last = static_cast<double>(Sequence.size() - 1);
  const double at =
      count < 2 ? 0
                : Last * static_cast<double>(std::min(index, count - 1)) /
                      static_cast<double>(count - 1);
  const auto below =
      std::min(static_cast<std::size_t>(at), Sequence.size() - 2);
  const double part = at - static_cast<double>(below);
  std::array<int, 3> mixed{};
  for (std::size_t i = 0; i < mixed.size(); ++i) {
    mixed[i] = static_cast<int>(
        std::lround(Sequence[below][i] +
                    part * (Sequence[below + 1][i] - Sequence[below][i])));
  }
  return {mixed[0], mixed[1], mixed[2]};
}

QColor EndingColour(std::size_t ending) {
  // Okabe and Ito's blue, reddish purple, bluish green and sky blue, and a
  // dark grey for the runs that never ended.
  constexpr std::array<std::array<int, 3>, 5> Endings{{{0, 114, 178},
                                                       {204, 121, 167},
                                                       {0, 158, 115},
                                                       {86, 180, 233},
                                                       {80, 80, 80}}};
  const auto& rgb = Endings.at(std::min(ending, Endings.size() - 1));
  return {rgb[0], rgb[1], rgb[2]};
}
