#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PlanSpec.h"

// The text of a sweep's step design and of its mix's pairs, read into the
// engine's SweepSpec: --every N or log:K, --at G,G,..., --mix A/B,A/B,...
// Text that is no value of its option is an InputError naming the option;
// the engine checks the rest (ranges against --generations, order, pairs
// given twice, sums).

// --every: "N" (Every) or "log:K" (PerDecade); nothing for no text.
void ReadEvery(const std::string& text, SweepSpec& wanted);

// --at: the generations after the start, in their order as given.
void ReadAt(const std::string& text, SweepSpec& wanted);

// --mix: the pairs "A/B" in their order, each percentage 0..100.
void ReadMix(const std::string& text, SweepSpec& wanted);
