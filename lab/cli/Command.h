#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <span>

// What runs a command once its options are parsed; returns the exit code,
// 0. Bad input and outputs that cannot be written throw (InputError,
// OutputError, BrokenPipe).
using CommandAction = std::function<int()>;

// One of the lab's commands: its name, what it does in a line, and how it
// declares its options, help and footer on its subcommand, giving back what
// runs it. Every option is taken as text and read by the lab's own parsers
// (Numbers.h), so that every number is read the same way.
struct Command {
  const char* Name;
  const char* Summary;
  CommandAction (*Declare)(CLI::App& command);
};

// Every command, in the order help names them.
std::span<const Command> Commands();
