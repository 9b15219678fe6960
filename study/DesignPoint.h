#pragma once

#include <compare>
#include <optional>
#include <string>

// Where a run sits in a sweep's design: its slider position and, with the
// mix set-up, the mix it was drawn with. The sweep's tables are made by
// design point.
struct DesignPoint {
  int Slider = 0;
  std::optional<int> APercent;  // with the mix set-up only
  std::optional<int> BPercent;

  friend auto operator<=>(const DesignPoint&, const DesignPoint&) = default;
};

// "slider 4" or "slider 4, 30 % A, 30 % B", for messages and charts.
inline std::string Described(const DesignPoint& point) {
  std::string text = "slider " + std::to_string(point.Slider);
  if (point.APercent && point.BPercent) {
    text += ", " + std::to_string(*point.APercent) + " % A, " +
            std::to_string(*point.BPercent) + " % B";
  }
  return text;
}
