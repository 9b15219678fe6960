/*
 * Runs the AVX instruction vzeroupper where a check made once at start-up found AVX, and otherwise
 * does nothing.
 */
#include "VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

const bool hasWideVectors = __builtin_cpu_supports("avx");

__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

}  // namespace

void ClearUpperVectorState() {
  if (hasWideVectors) {
    ZeroUpper();
  }
}
#else
void ClearUpperVectorState() {}
#endif
