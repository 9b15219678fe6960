#pragma once

// The sidecar beside every file the lab or the Python module writes,
// FILE.json: one JSON object whose keys are named here, and only here.
//
//   tool          "tolvane-lab", or "tolvane" for the Python module
//   version       the build, as `tolvane-lab --version` prints it
//   command_line  the lab's: its words, as the process was started
//   call          the module's in its place: the function and its
//                 parameters
//   date          when it was written, UTC
//   output        the lab's option whose output the file is, with its
//                 dashes, as the front end names it
//   runs          what its runs were (PlanFacts.h), or a merge's or a
//                 chart's facts of them
//   file          what the file holds: bytes, sha256 and, for CSV, rows
//                 below the header (absent beside a partial file)
//   partial       true beside a file whose rows are still being written
//   generation    for a picture or a land made at a generation
namespace SidecarKey {

inline constexpr const char* Tool = "tool";
inline constexpr const char* Version = "version";
inline constexpr const char* CommandLine = "command_line";
inline constexpr const char* Call = "call";
inline constexpr const char* Date = "date";
inline constexpr const char* Output = "output";
inline constexpr const char* Runs = "runs";
inline constexpr const char* File = "file";
inline constexpr const char* Partial = "partial";
inline constexpr const char* Generation = "generation";

}  // namespace SidecarKey

// The tools that write sidecars.
inline constexpr const char* LabTool = "tolvane-lab";
inline constexpr const char* ModuleTool = "tolvane";

// What `file` holds.
namespace FileKey {

inline constexpr const char* Bytes = "bytes";
inline constexpr const char* Sha256 = "sha256";
inline constexpr const char* Rows = "rows";

}  // namespace FileKey

// What `runs` holds. A sweep's: start, sliders, a_percents and b_percents
// (with the mix set-up), sizes ([width, height] each), a_survives_with and
// b_dies_with (the rule's thresholds, lists; each of the three only where
// it is not the window's alone), seeds ("A..B", "A,B,C" or empty), seed_for
// (with seeds), generations, every, runs (the whole sweep's number), measures
// (where any) and shard (a part's: part, parts). A run's: start, seed and
// seed_for (where seeded), a_percent and b_percent (a mix's), slider,
// size, a_survives_with and b_dies_with (each only where not the
// window's), generations, measures. A merge adds merged_from (the parts'
// paths), a chart that plot drew drawn_from (the file it read), frames every
// and whole_land.
namespace RunsKey {

inline constexpr const char* Start = "start";
inline constexpr const char* Sliders = "sliders";
inline constexpr const char* APercents = "a_percents";
inline constexpr const char* BPercents = "b_percents";
inline constexpr const char* Seeds = "seeds";
inline constexpr const char* SeedFor = "seed_for";
inline constexpr const char* Generations = "generations";
// A sweep's every is "log:K" for the log rule's step generations, and 0
// beside at, the generations listed; mixes, [a, b] each, are a mix given as
// pairs, in place of a_percents and b_percents.
inline constexpr const char* Every = "every";
inline constexpr const char* At = "at";
inline constexpr const char* Mixes = "mixes";
inline constexpr const char* Runs = "runs";
inline constexpr const char* Measures = "measures";
inline constexpr const char* Shard = "shard";
inline constexpr const char* ShardPart = "part";
inline constexpr const char* ShardParts = "parts";
inline constexpr const char* Seed = "seed";
inline constexpr const char* APercent = "a_percent";
inline constexpr const char* BPercent = "b_percent";
inline constexpr const char* Slider = "slider";
inline constexpr const char* Sizes = "sizes";
inline constexpr const char* Size = "size";
inline constexpr const char* ASurvivesWith = "a_survives_with";
inline constexpr const char* BDiesWith = "b_dies_with";
inline constexpr const char* MergedFrom = "merged_from";
inline constexpr const char* DrawnFrom = "drawn_from";
inline constexpr const char* WholeLand = "whole_land";

}  // namespace RunsKey

// What `start` holds: land (the saved land's path, empty for a set-up or a
// land given in memory), land_file (the file's bytes and sha256 as read),
// land_facts (a saved land's generation, group_a, group_b, random_state
// and birth_threshold) or setup (its name), and clicks ([x, y] each).
namespace StartKey {

inline constexpr const char* Land = "land";
inline constexpr const char* LandFile = "land_file";
inline constexpr const char* LandFacts = "land_facts";
inline constexpr const char* Setup = "setup";
inline constexpr const char* Clicks = "clicks";
inline constexpr const char* Generation = "generation";
inline constexpr const char* GroupA = "group_a";
inline constexpr const char* GroupB = "group_b";
inline constexpr const char* RandomState = "random_state";
inline constexpr const char* BirthThreshold = "birth_threshold";

}  // namespace StartKey
