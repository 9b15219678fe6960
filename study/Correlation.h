#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Land.h"

// A group's pair correlation on the torus. With n = 1 on the group's
// cells and 0 elsewhere, rho its mean over the W x H cells and
// delta = n - rho,
//   C(r) = mean over cells of [delta(x,y) delta(x+r,y) + delta(x,y)
//          delta(x,y+r)] / 2 = (S_h(r) + S_v(r)) / (2 W H) - rho^2,
// S_h(r) and S_v(r) the cells of the group whose neighbour r columns east
// (r rows south) is of it too, for r = 0..min(W, H) / 2.

// The correlation as a quotient of whole numbers: C(r) = Numerators[r] /
// Denominator, with Numerators[r] = (S_h(r) + S_v(r)) W H - 2 N^2 (N the
// group's people) and Denominator = 2 (W H)^2, each below 2^53 on any land,
// so that a double holds them exactly.
struct CorrelationSums {
  std::vector<std::int64_t> Numerators;
  std::int64_t Denominator = 1;
};

// Group `group`'s (0 for A, 1 for B) sums on `land`, counted with popcounts
// of its plane shifted along the columns and down them.
CorrelationSums CorrelationOf(const Land& land, int group);

// C(r) for each r, each the exact quotient rounded once.
std::vector<double> CorrelationCurve(const CorrelationSums& sums);

// The domain length: the first r where C(r) <= C(0) / 2, interpolated
// linearly between r - 1 and r; none where C never falls so far, or where
// C(0) = rho (1 - rho) is 0 (the group absent, or everywhere).
std::optional<double> DomainLength(const CorrelationSums& sums);
