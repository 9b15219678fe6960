#pragma once

#include <QJsonObject>
#include <cstdint>
#include <string>

// A chart's caption: which run or runs it shows, in words, made from the
// runs facts that the outputs' sidecars hold ("runs"), so that a chart
// drawn as the runs are made and one drawn later from their files say the
// same. "set-up random, seed 42, slider 3, generations 0..500"; "land
// saved.rle, seeds 1..20, 2000 generations, 220 runs (shard 0/4)"; "set-up
// mix (A 20,40 %, B 30 %), seeds 1..9, ..."; with the land's size and
// the rule's thresholds where they are not the window's: "set-up random,
// sizes 25 x 25, 50 x 50, B dies with 3,4, seeds 1..9, ...".
std::string CaptionOf(const QJsonObject& runs);

// The generation the runs start at: the saved land's, or 0.
std::int64_t FirstGenerationOf(const QJsonObject& runs);
