/*
 * Compiles the one bit-plane rule once per vector width and picks a compiled copy at run time from
 * the width the caller passes. A generation is one ComputeNextPlanes, which reads the current
 * planes and fills the next ones, followed by one CommitPlanes, which swaps the two pairs.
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

// Generation has no target attribute of its own; flattened in here, its whole call tree is
// compiled for this function's instruction set.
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

}  // namespace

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
  // Swapping vectors exchanges their buffers, so no cell is copied, and the seams filled on the
  // next planes come along. A second commit without a new generation would bring the old land
  // back.
  std::swap(planes.CurrentA, planes.NextA);
  std::swap(planes.CurrentB, planes.NextB);
  return planes.ChangedCount;
}
