/*
 * Runs a bit-plane generation at the vector width the caller names, and commits it by swapping
 * planes. The entry points pick a wrapper for the width, which instantiates the shared passes with
 * that width's types. On byte layers the planes are a workspace between two conversions. On planes
 * alone, the current ones must already be loaded, seams included, and CommitPlanes afterwards
 * makes the result current.
 */
#include "PlaneGeneration.h"

#include <utility>

#include "PlanePasses.h"

namespace {

GenerationResult BaselinePlanes(LandPlanes& planes, const PlaneRule& rule,
                                RandomSource& random) {
  return plane_passes::Generation<plane_passes::BaselinePlanes>(planes, rule,
                                                                random);
}

// The target attribute allows AVX2 and BMI2 instructions in this function alone, and flatten
// inlines the passes into it so that they are compiled for the same target. The rest of the
// program keeps to the baseline instructions.
[[TOLVANE_AVX2, gnu::flatten]] GenerationResult Avx2Planes(
    LandPlanes& planes, const PlaneRule& rule, RandomSource& random) {
  return plane_passes::Generation<plane_passes::Avx2Planes>(planes, rule,
                                                            random);
}

[[TOLVANE_AVX512, gnu::flatten]] GenerationResult Avx512Planes(
    LandPlanes& planes, const PlaneRule& rule, RandomSource& random) {
  return plane_passes::Generation<plane_passes::Avx512Planes>(planes, rule,
                                                              random);
}

// One generation on byte layers, on the vectors of `Width`.
template <typename Width>
[[gnu::always_inline]] inline GenerationResult OnBytes(
    LandPlanes& planes, const PlaneRule& rule, const std::uint8_t* current,
    std::uint8_t* next, std::uint64_t* changed, RandomSource& random) {
  // Overwrites the current planes and their seams, so nothing they held before matters.
  plane_passes::PlanesOfBytes<Width>(planes, current);
  const GenerationResult tally =
      plane_passes::Generation<Width>(planes, rule, random);
  // Has to come after the rule, which settles the next planes and Changed only once the failed
  // births are cancelled.
  plane_passes::BytesOfPlanes<Width>(planes, next, changed);
  // The planes are left unswapped: the next call loads the current ones from bytes again.
  return tally;
}

GenerationResult BaselineBytes(LandPlanes& planes, const PlaneRule& rule,
                               const std::uint8_t* current, std::uint8_t* next,
                               std::uint64_t* changed, RandomSource& random) {
  return OnBytes<plane_passes::BaselinePlanes>(planes, rule, current, next,
                                               changed, random);
}

[[TOLVANE_AVX2, gnu::flatten]] GenerationResult Avx2Bytes(
    LandPlanes& planes, const PlaneRule& rule, const std::uint8_t* current,
    std::uint8_t* next, std::uint64_t* changed, RandomSource& random) {
  return OnBytes<plane_passes::Avx2Planes>(planes, rule, current, next, changed,
                                           random);
}

[[TOLVANE_AVX512, gnu::flatten]] GenerationResult Avx512Bytes(
    LandPlanes& planes, const PlaneRule& rule, const std::uint8_t* current,
    std::uint8_t* next, std::uint64_t* changed, RandomSource& random) {
  return OnBytes<plane_passes::Avx512Planes>(planes, rule, current, next,
                                             changed, random);
}

}  // namespace

GenerationResult ComputeNextOnBytes(LandPlanes& planes, const PlaneRule& rule,
                                    const std::uint8_t* current,
                                    std::uint8_t* next, std::uint64_t* changed,
                                    RandomSource& random, VectorWidth width) {
  switch (width) {
    case VectorWidth::Baseline:
      return BaselineBytes(planes, rule, current, next, changed, random);
    case VectorWidth::Avx2:
      return Avx2Bytes(planes, rule, current, next, changed, random);
    case VectorWidth::Avx512:
      return Avx512Bytes(planes, rule, current, next, changed, random);
  }
  // Reached only if the width matches no case: the layers, the planes and the random source are
  // then untouched.
  return {};
}

GenerationResult ComputeNextPlanes(LandPlanes& planes, const PlaneRule& rule,
                                   RandomSource& random, VectorWidth width) {
  switch (width) {
    case VectorWidth::Baseline:
      return BaselinePlanes(planes, rule, random);
    case VectorWidth::Avx2:
      return Avx2Planes(planes, rule, random);
    case VectorWidth::Avx512:
      return Avx512Planes(planes, rule, random);
  }
  return {};
}

int CommitPlanes(LandPlanes& planes) {
  // Swapping vectors exchanges their buffers and copies no cells. Both groups must swap together,
  // or the current planes would mix two generations. The seams need no refilling, as Generation
  // fills those of the next planes before it returns.
  std::swap(planes.CurrentA, planes.NextA);
  std::swap(planes.CurrentB, planes.NextB);
  // The count is still that of the last generation. A second call with no generation between would
  // bring the old cells back and return the same number.
  return planes.ChangedCount;
}
