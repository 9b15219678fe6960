#pragma once

#include <cstdint>
#include <optional>

#include "Measures.h"

// The derived measures: real numbers made of a row's counts, none where
// one is undefined. Each is a quotient of whole numbers below 2^53, which
// doubles hold exactly, so it is the exact quotient rounded once.

// The interface density: the pairs of an A and a B person over the land's
// 4 W H pairs, which the pairs sum to.
double InterfaceDensity(const PairCounts& pairs);

// The order parameter m = (A - B) / (A + B) of A and B people; none when
// both are 0.
std::optional<double> OrderParameter(std::int32_t a, std::int32_t b);

// A group's largest cluster's people over its `people`; none when it has
// none.
std::optional<double> LargestShare(std::int32_t largest, std::int32_t people);

// A group's segregation: `squares`, the sum over its clusters of their
// people squared, over its `people` squared (1 for one cluster, near 0 for
// dust); none when it has no people.
std::optional<double> Segregation(std::int64_t squares, std::int32_t people);
