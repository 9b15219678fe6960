#pragma once

// The whole command line of tolvane-lab: parses, runs, writes; returns the
// exit code (0 done, 2 bad input or an output that could not be written).
int RunLab(int argc, char** argv);
