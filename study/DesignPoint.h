#pragma once

#include <compare>
#include <optional>
#include <string>

#include "LandShape.h"
#include "RuleFamily.h"

// Where a run sits in a sweep's design: its slider position and, with the
// mix set-up, the mix it was drawn with; its land's size and its rule's two
// thresholds. The sweep's tables are made by design point, and points order
// as the sweep makes them (the fields in this order, each outer to the next).
struct DesignPoint {
  int Slider = 0;
  std::optional<int> APercent;  // with the mix set-up only
  std::optional<int> BPercent;
  int Width = LandSize;
  int Height = LandSize;
  int ASurvivesWith = RuleFamily{}.ASurvivesWith;
  int BDiesWith = RuleFamily{}.BDiesWith;

  friend auto operator<=>(const DesignPoint&, const DesignPoint&) = default;
};

// The axes a sweep's design sweeps beyond the slider, each with more than
// one value (the mix: with the mix set-up, whatever its values), whose
// columns its tables have.
struct SweptAxes {
  bool Mix = false;
  bool Sizes = false;
  bool ASurvivesWith = false;
  bool BDiesWith = false;

  friend bool operator==(const SweptAxes&, const SweptAxes&) = default;
};

// "slider 4", "slider 4, 30 % A, 30 % B", and where they are not the
// window's, the size "50 x 40" and the thresholds "A survives with 2",
// "B dies with 4", for messages and charts.
inline std::string Described(const DesignPoint& point) {
  std::string text = "slider " + std::to_string(point.Slider);
  if (point.APercent && point.BPercent) {
    text += ", " + std::to_string(*point.APercent) + " % A, " +
            std::to_string(*point.BPercent) + " % B";
  }
  if (point.Width != LandSize || point.Height != LandSize) {
    text += ", " + std::to_string(point.Width) + " x " +
            std::to_string(point.Height);
  }
  if (point.ASurvivesWith != RuleFamily{}.ASurvivesWith) {
    text += ", A survives with " + std::to_string(point.ASurvivesWith);
  }
  if (point.BDiesWith != RuleFamily{}.BDiesWith) {
    text += ", B dies with " + std::to_string(point.BDiesWith);
  }
  return text;
}
