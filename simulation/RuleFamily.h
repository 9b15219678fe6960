#pragma once

#include <cstdint>

// The rule's two death thresholds, which pick one rule of its family; each
// is a number of neighbours, 0..MostRuleThreshold. The defaults are the
// window's rule.
//   ASurvivesWith: a group A person lives on with this many or more group
//     B neighbours, else dies (0: A never dies, 9: A always dies).
//   BDiesWith: a group B person dies with this many or more group A
//     neighbours (0: B always dies, 9: never).
// A cell has eight neighbours, so 9 is never reached.
inline constexpr std::int32_t MostRuleThreshold = 9;

struct RuleFamily {
  std::int32_t ASurvivesWith = 3;
  std::int32_t BDiesWith = 3;

  friend bool operator==(const RuleFamily&, const RuleFamily&) = default;
};
