/*
 * Holds the fixed table that pairs each command's name and summary with the function that declares
 * its options.
 */
#include <array>

#include "Command.h"

// Each command's declaration, in a file of its own.
CommandAction DeclareRun(CLI::App& command);
CommandAction DeclareSweep(CLI::App& command);
CommandAction DeclareMerge(CLI::App& command);
CommandAction DeclarePlot(CLI::App& command);

namespace {

// The count is written out and must grow with a new entry; too large a count would leave an entry
// of null pointers.
const std::array<Command, 4> Table = {{
    {"run",
     "One run, as the window makes it: a set-up, clicks, the slider, then "
     "Run.",
     DeclareRun},
    {"sweep",
     "Many runs: every slider position (and mix) with every seed, from one "
     "start.",
     DeclareSweep},
    {"merge",
     "Join the shards of a sweep (sweep --shard) as one machine writes it.",
     DeclareMerge},
    {"plot", "Chart any CSV file that run, sweep or merge wrote, for a paper.",
     DeclarePlot},
}};

}  // namespace

std::span<const Command> Commands() { return Table; }
