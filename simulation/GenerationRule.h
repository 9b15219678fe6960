#pragma once

#include <cstdint>

#include "Land.h"
#include "LandView.h"
#include "RandomSource.h"

// One generation is ComputeNextGeneration followed by CommitGeneration, with
// nothing in between. Neither allocates.

struct NeighbourCounts {
  int GroupA = 0;
  int GroupB = 0;
};

// People of each group among the eight cells around (x, y) on the current
// layer, wrapping at the edges. Requires 0 <= x < Width(), 0 <= y < Height().
NeighbourCounts CountNeighbours(const Land& land, int x, int y);

// What one generation did.
struct GenerationResult {
  std::int32_t BornA = 0;
  std::int32_t BornB = 0;
  std::int32_t DiedA = 0;
  std::int32_t DiedB = 0;
  std::int32_t Draws = 0;  // RandomBelow(BirthChances) draws made

  friend bool operator==(const GenerationResult&,
                         const GenerationResult&) = default;
};

// Writes every cell of the next layer from the current one and moves the
// population counters by the births and deaths:
//   Empty:  strict majority of A (B) among the neighbours -> one draw of
//           RandomBelow(BirthChances), in scan order; below BirthThreshold
//           gives A (B), else stays Empty. A tie stays Empty and draws
//           nothing.
//   GroupA: survives with land.Rule.ASurvivesWith or more B neighbours,
//           else dies.
//   GroupB: dies with land.Rule.BDiesWith or more A neighbours, else
//           survives.
// (Each threshold in 0..MostRuleThreshold; one outside acts as the nearest
// bound does.) The current layer is only read. Returns the births, deaths
// and draws. Sets Planes.Changed for CommitGeneration.
GenerationResult ComputeNextGeneration(Land& land, RandomSource& random);

// The same, with the vectors of the given width: Baseline runs on every
// x86-64 processor, Avx2 needs one with AVX2 and BMI2, Avx512 one with
// AVX-512 (F, BW and DQ) and BMI2. Results are the same bit for bit; the
// plain overload takes the widest the processor has. Every shape takes the
// same passes (PlaneGeneration.h).
enum class VectorWidth { Baseline, Avx2, Avx512 };
VectorWidth WidestVectors();
GenerationResult ComputeNextGeneration(Land& land, RandomSource& random,
                                       VectorWidth width);

// Reports ShowPopulations, then copies every cell whose next state differs
// into the current layer, in scan order, reporting each with ShowCell as it
// is copied. Unchanged cells are neither written nor reported. Returns how
// many cells were copied (and reported). The cells that differ are the ones
// ComputeNextGeneration found (Planes.Changed), so the two come in pairs.
int CommitGeneration(Land& land, LandView& view);

// The commit of a run that nobody watches: leaves the land as
// CommitGeneration does (the current layer equal to the next) and returns
// the same count, but reports nothing. The next planes hold every cell, the
// unchanged ones too, so they become the current ones whole, and the old
// current ones the next planes' room: the next layer's content after this
// commit is moot.
int CommitUnwatched(Land& land);
