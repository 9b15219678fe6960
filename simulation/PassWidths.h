#pragma once

// The three vector widths of the generation rule's passes, for the passes
// alone (RulePasses.h, DrawPasses.h): what each width's processors do in an
// instruction or two that the passes, written once, leave to them.
//   Baseline: sixteen cells a vector, on every x86-64 processor.
//   Avx2:     thirty-two, with bits deposited in one instruction.
//   Avx512:   sixty-four, a whole word of change bits, with masked stores.
// Each function is compiled for its width's processors alone; the passes
// that call them are compiled for the same width and flatten them in.

#include <immintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "CellState.h"

// Every function here and in the passes that takes or returns vectors is
// inlined, so the calling convention for them, which GCC warns may differ
// between the widths, never applies. (Left on to the end of the one file
// that includes this: GCC warns when it finishes the file.)
#pragma GCC diagnostic ignored "-Wpsabi"

namespace rule_passes {

using Byte = std::uint8_t;

constexpr Byte EmptyCell = static_cast<Byte>(CellState::Empty);
constexpr Byte GroupACell = static_cast<Byte>(CellState::GroupA);
constexpr Byte GroupBCell = static_cast<Byte>(CellState::GroupB);

// A machine vector of cells, as GCC's vector extension. Comparisons give -1
// or 0 per lane. Sums wrap as bytes do and are masked after every shift, and
// every value compared is below 128, so signed lanes do.
using Lanes16 = signed char __attribute__((vector_size(16)));
using Lanes32 = signed char __attribute__((vector_size(32)));
using Lanes64 = signed char __attribute__((vector_size(64)));
using Unsigned16 = unsigned char __attribute__((vector_size(16)));
using Unsigned32 = unsigned char __attribute__((vector_size(32)));
using Unsigned64 = unsigned char __attribute__((vector_size(64)));

// States of the random generator, a vector of them, and the -1 or 0 per
// lane that comparing them gives. (A vector wider than the machine's would
// be split, and its comparisons made lane by lane.)
using States1 = std::uint64_t __attribute__((vector_size(8)));
using States4 = std::uint64_t __attribute__((vector_size(32)));
using States8 = std::uint64_t __attribute__((vector_size(64)));
using StateFlags1 = std::int64_t __attribute__((vector_size(8)));
using StateFlags4 = std::int64_t __attribute__((vector_size(32)));
using StateFlags8 = std::int64_t __attribute__((vector_size(64)));

// What cancelling births has done so far.
struct Cancelled {
  int Draws = 0;  // the births' draws taken, failed or not
  int Failed = 0;
  int FailedA = 0;  // failed births of group A
};

// Cancels the births of `births` (cells[0..63], bit k for cells[k]) whose
// draws failed: the i-th set bit of `births` has its draw's failure in bit i
// of `failures`. Empties their cells, counts them into `done` and returns
// their bits. One birth at a time, the failure applied without a branch,
// and counted as it goes where the processor has no instruction to count
// bits.
[[gnu::always_inline]] inline std::uint64_t CancelBirths(Byte* cells,
                                                         std::uint64_t births,
                                                         std::uint64_t failures,
                                                         Cancelled& done) {
  // Counted in registers: the cells are bytes, which may alias anything.
  std::uint64_t cancelled = 0;
  int draws = 0;
  int failedAll = 0;
  int failedA = 0;
  for (; births != 0; births &= births - 1, failures >>= 1) {
    const int bit = std::countr_zero(births);
    const auto failed = static_cast<Byte>(failures & 1U);
    Byte& cell = cells[bit];
    draws += 1;
    failedAll += failed;
    failedA += failed & static_cast<Byte>(cell == GroupACell);
    cell = static_cast<Byte>(cell & (failed - 1U));
    cancelled |= std::uint64_t{failed} << bit;
  }
  done.Draws += draws;
  done.Failed += failedAll;
  done.FailedA += failedA;
  return cancelled;
}

// Lane by lane, -1 where a > b (a == b), else 0, as GCC's vector extension
// compares.
template <typename Lanes>
[[gnu::always_inline]] inline Lanes Greater(Lanes a, Lanes b) {
  return a > b;
}
template <typename Lanes>
[[gnu::always_inline]] inline Lanes Equal(Lanes a, Lanes b) {
  return a == b;
}

struct BaselineWidth {
  using Lanes = Lanes16;
  using Unsigned = Unsigned16;
  static constexpr auto Greater = rule_passes::Greater<Lanes>;
  static constexpr auto Equal = rule_passes::Equal<Lanes>;

  // Bit k set for each lane k that is -1.
  [[gnu::always_inline]] static std::uint64_t Mask(Lanes flags) {
    __m128i whole;
    std::memcpy(&whole, &flags, sizeof flags);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(whole));
  }

  // One state a chain: the baseline vectors multiply 64-bit lanes in
  // several steps and compare them lane by lane, which costs more.
  using States = States1;
  using StateFlags = StateFlags1;
  [[gnu::always_inline]] static std::uint64_t StateMask(StateFlags flags) {
    return static_cast<std::uint64_t>(flags[0]) & 1U;
  }

  [[gnu::always_inline]] static std::uint64_t Cancel(Byte* cells,
                                                     std::uint64_t births,
                                                     std::uint64_t failures,
                                                     Cancelled& done) {
    return CancelBirths(cells, births, failures, done);
  }
};

#define TOLVANE_AVX2 gnu::target("avx2,bmi2,popcnt")

struct Avx2Width {
  using Lanes = Lanes32;
  using Unsigned = Unsigned32;
  static constexpr auto Greater = rule_passes::Greater<Lanes>;
  static constexpr auto Equal = rule_passes::Equal<Lanes>;

  [[TOLVANE_AVX2]] static std::uint64_t Mask(Lanes flags) {
    __m256i whole;
    std::memcpy(&whole, &flags, sizeof flags);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(whole));
  }

  using States = States4;
  using StateFlags = StateFlags4;
  [[TOLVANE_AVX2]] static std::uint64_t StateMask(StateFlags flags) {
    __m256i whole;
    std::memcpy(&whole, &flags, sizeof flags);
    return static_cast<std::uint32_t>(
        _mm256_movemask_pd(_mm256_castsi256_pd(whole)));
  }

  // The failures deposited on the births' bits in one instruction; the
  // cells emptied thirty-two at a time, each half of the cancelled bits
  // spread to a byte per bit. Reads and writes all sixty-four cells.
  [[TOLVANE_AVX2]] static std::uint64_t Cancel(Byte* cells,
                                               std::uint64_t births,
                                               std::uint64_t failures,
                                               Cancelled& done) {
    const std::uint64_t cancelled = _pdep_u64(failures, births);
    done.Draws += std::popcount(births);
    done.Failed += std::popcount(cancelled);
    const __m256i byteOfBit =
        _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                         2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bitOfByte =
        _mm256_set1_epi64x(static_cast<std::int64_t>(0x8040'2010'0804'0201));
    for (int half = 0; half < 2; ++half) {
      const auto bits = static_cast<std::uint32_t>(cancelled >> (32 * half));
      const __m256i spread = _mm256_shuffle_epi8(
          _mm256_set1_epi32(static_cast<std::int32_t>(bits)), byteOfBit);
      const __m256i gone =
          _mm256_cmpeq_epi8(_mm256_and_si256(spread, bitOfByte), bitOfByte);
      __m256i* at = reinterpret_cast<__m256i*>(cells + 32 * half);
      const __m256i was = _mm256_loadu_si256(at);
      const auto wasA = static_cast<std::uint32_t>(_mm256_movemask_epi8(
          _mm256_cmpeq_epi8(was, _mm256_set1_epi8(GroupACell))));
      done.FailedA += std::popcount(wasA & bits);
      _mm256_storeu_si256(at, _mm256_andnot_si256(gone, was));
    }
    return cancelled;
  }
};

#define TOLVANE_AVX512 gnu::target("avx512f,avx512bw,avx512dq,bmi2,popcnt")

struct Avx512Width {
  using Lanes = Lanes64;
  using Unsigned = Unsigned64;
  using States = States8;
  using StateFlags = StateFlags8;

  // GCC's vector extension compares these lanes one by one.
  [[TOLVANE_AVX512]] static Lanes Greater(Lanes a, Lanes b) {
    return FromMask(_mm512_cmpgt_epi8_mask(ToMachine(a), ToMachine(b)));
  }
  [[TOLVANE_AVX512]] static Lanes Equal(Lanes a, Lanes b) {
    return FromMask(_mm512_cmpeq_epi8_mask(ToMachine(a), ToMachine(b)));
  }

  [[TOLVANE_AVX512]] static std::uint64_t Mask(Lanes flags) {
    return _mm512_movepi8_mask(ToMachine(flags));
  }

  [[TOLVANE_AVX512]] static std::uint64_t StateMask(StateFlags flags) {
    __m512i whole;
    std::memcpy(&whole, &flags, sizeof flags);
    return _mm512_movepi64_mask(whole);
  }

  [[TOLVANE_AVX512]] static __m512i ToMachine(Lanes lanes) {
    __m512i whole;
    std::memcpy(&whole, &lanes, sizeof lanes);
    return whole;
  }
  [[TOLVANE_AVX512]] static Lanes FromMask(__mmask64 mask) {
    const __m512i whole = _mm512_movm_epi8(mask);
    Lanes lanes;
    std::memcpy(&lanes, &whole, sizeof whole);
    return lanes;
  }

  // The failures deposited on the births' bits in one instruction; the
  // cells emptied in two masked ones, which read and write only the
  // cancelled cells.
  [[TOLVANE_AVX512]] static std::uint64_t Cancel(Byte* cells,
                                                 std::uint64_t births,
                                                 std::uint64_t failures,
                                                 Cancelled& done) {
    const std::uint64_t cancelled = _pdep_u64(failures, births);
    done.Draws += std::popcount(births);
    done.Failed += std::popcount(cancelled);
    const __m512i was = _mm512_maskz_loadu_epi8(cancelled, cells);
    done.FailedA += std::popcount(
        _mm512_cmpeq_epi8_mask(was, _mm512_set1_epi8(GroupACell)));
    _mm512_mask_storeu_epi8(cells, cancelled, _mm512_setzero_si512());
    return cancelled;
  }
};

}  // namespace rule_passes
