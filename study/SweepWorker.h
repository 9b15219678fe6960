#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "SweepPlan.h"
#include "SweepRow.h"

// One run of a sweep, as a worker makes it.

// A run's step rows, handed on in chunks.
using StepChunk = std::vector<GenerationRow>;

// Hands on a chunk of step rows; false once the sweep has stopped. An empty
// chunk only asks that.
using StepSink = std::function<bool(StepChunk&&)>;

// The run `index` of the whole sweep: its design point and seed.
SweepRow RunOf(const SweepPlan& plan, std::uint64_t index);

// Makes the run `index`: its step rows go to `sink` in chunks as they are
// made; returns its row (without steps), or nothing once the sweep has
// stopped. Once the land stands still or cycles, the rest of the run is the
// cycle again: its rows are written from the cycle without computing them.
std::optional<SweepRow> MakeRun(const SweepPlan& plan, std::uint64_t index,
                                const StepSink& sink);
