/*
 * Divides counts in double, after ruling out zero people where a group can be absent.
 */
#include "DerivedMeasures.h"

double InterfaceDensity(const PairCounts& pairs) {
  // Widening the first term makes the whole sum 64-bit, as it is added left to right.
  const std::int64_t all = std::int64_t{pairs.AA} + pairs.BB + pairs.AB +
                           pairs.AE + pairs.BE + pairs.EE;
  return static_cast<double>(pairs.AB) / static_cast<double>(all);
}

std::optional<double> OrderParameter(std::int32_t a, std::int32_t b) {
  if (a == 0 && b == 0) {
    return std::nullopt;
  }
  return static_cast<double>(a - b) / static_cast<double>(a + b);
}

std::optional<double> LargestShare(std::int32_t largest, std::int32_t people) {
  if (people == 0) {
    return std::nullopt;
  }
  return static_cast<double>(largest) / static_cast<double>(people);
}

std::optional<double> Segregation(std::int64_t squares, std::int32_t people) {
  if (people == 0) {
    return std::nullopt;
  }
  // Squared as a double: in 32 bits the product would overflow above 46340 people.
  const auto n = static_cast<double>(people);
  return static_cast<double>(squares) / (n * n);
}
