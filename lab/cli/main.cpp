/*
 * Hands the command line to RunLab, whose result becomes the exit status.
 */
#include "LabCommands.h"

int main(int argc, char** argv) { return RunLab(argc, argv); }
