#pragma once

// The three vector widths of the generation rule's draws (DrawPasses.h):
// how each width's processors hold the generator's states, and the function
// attributes that compile the rule's passes for them (PlanePasses.h).
//   Baseline: one state a chain, on every x86-64 processor.
//   Avx2:     four states a vector (AVX2 and BMI2).
//   Avx512:   eight (AVX-512 F, BW and DQ, and BMI2).
// Each function is compiled for its width's processors alone; the passes
// that call them are compiled for the same width and flatten them in.

#include <immintrin.h>

#include <cstdint>
#include <cstring>

// Every function here and in the passes that takes or returns vectors is
// inlined, so the calling convention for them, which GCC warns may differ
// between the widths, never applies. (Left on to the end of the one file
// that includes this: GCC warns when it finishes the file.)
#pragma GCC diagnostic ignored "-Wpsabi"

namespace rule_passes {

// States of the random generator, a vector of them, and the -1 or 0 per
// lane that comparing them gives. (A vector wider than the machine's would
// be split, and its comparisons made lane by lane.)
using States1 = std::uint64_t __attribute__((vector_size(8)));
using States4 = std::uint64_t __attribute__((vector_size(32)));
using States8 = std::uint64_t __attribute__((vector_size(64)));
using StateFlags1 = std::int64_t __attribute__((vector_size(8)));
using StateFlags4 = std::int64_t __attribute__((vector_size(32)));
using StateFlags8 = std::int64_t __attribute__((vector_size(64)));

struct BaselineWidth {
  // One state a chain: the baseline vectors multiply 64-bit lanes in
  // several steps and compare them lane by lane, which costs more.
  using States = States1;
  using StateFlags = StateFlags1;
  [[gnu::always_inline]] static std::uint64_t StateMask(StateFlags flags) {
    return static_cast<std::uint64_t>(flags[0]) & 1U;
  }
};

#define TOLVANE_AVX2 gnu::target("avx2,bmi2,popcnt")

struct Avx2Width {
  using States = States4;
  using StateFlags = StateFlags4;
  [[TOLVANE_AVX2]] static std::uint64_t StateMask(StateFlags flags) {
    __m256i whole;
    std::memcpy(&whole, &flags, sizeof flags);
    return static_cast<std::uint32_t>(
        _mm256_movemask_pd(_mm256_castsi256_pd(whole)));
  }
};

#define TOLVANE_AVX512 gnu::target("avx512f,avx512bw,avx512dq,bmi2,popcnt")

struct Avx512Width {
  using States = States8;
  using StateFlags = StateFlags8;
  [[TOLVANE_AVX512]] static std::uint64_t StateMask(StateFlags flags) {
    __m512i whole;
    std::memcpy(&whole, &flags, sizeof flags);
    return _mm512_movepi64_mask(whole);
  }
};

}  // namespace rule_passes
