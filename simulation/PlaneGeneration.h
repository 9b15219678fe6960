#pragma once

#include <cstdint>

#include "GenerationRule.h"
#include "PlaneLayout.h"
#include "RandomSource.h"
#include "RuleFamily.h"

// The rule's constants, as a land holds them.
struct PlaneRule {
  std::int32_t ASurvivesWith = RuleFamily{}.ASurvivesWith;  // 0..9
  std::int32_t BDiesWith = RuleFamily{}.BDiesWith;          // 0..9
  std::int32_t BirthThreshold = BirthChances;               // 0..BirthChances
};

// The generation rule of ComputeNextGeneration on the current planes: fills
// the next planes, sets Changed and ChangedCount, and returns the births,
// deaths and draws, with the draws made in scan order as there:
//   Empty:  strict majority of A (B) among the neighbours -> one draw of
//           RandomBelow(BirthChances); below BirthThreshold gives A (B).
//           A tie stays Empty and draws nothing.
//   GroupA: survives with ASurvivesWith or more B neighbours, else dies.
//   GroupB: dies with BDiesWith or more A neighbours, else survives.
// The current planes are only read. Allocates nothing. Every width gives the
// same result bit for bit; a width the processor lacks must not be asked.
GenerationResult ComputeNextPlanes(LandPlanes& planes, const PlaneRule& rule,
                                   RandomSource& random, VectorWidth width);

// Makes the next planes current (the old current ones become the next
// planes' room) and returns how many cells changed. Allocates nothing.
int CommitPlanes(LandPlanes& planes);
