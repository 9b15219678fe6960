/*
 * Takes the program's arguments to an exit code. Outputs are guarded and the command line recorded
 * first; then the commands are declared, the first argument is checked by hand, and CLI11 parses
 * the whole line. The action declared with the parsed subcommand does the work and gives the exit
 * code. Errors travel as exceptions, which the handlers at the end turn into a message and
 * FailureExit.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "Command.h"
#include "HelpText.h"
#include "InputError.h"
#include "LabApp.h"
#include "LabCommands.h"
#include "Output.h"
#include "ParseMessages.h"
#include "PlanMessages.h"
#include "Sidecar.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "tolvane-lab: error: %s\n", OneLine(message).c_str());
  return FailureExit;
}

// The commands read an option's empty text as the option left out, so an
// empty value given (an unset shell variable) would silently mean the
// default: it is refused.
void RequireValues(const CLI::App& command) {
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& value : option->results()) {
      if (value.empty()) {
        throw InputError(option->get_name() + ": the value is empty");
      }
    }
  }
}

}  // namespace

int RunLab(int argc, char** argv) {
  GuardOutputs();
  RecordCommandLine(argc, argv);
  CLI::App app;
  const DeclaredCommands declared = DeclareLab(app);
  std::vector<std::string> names;
  for (const Command& command : Commands()) {
    names.emplace_back(command.Name);
  }

  // Judges the first argument alone: an unknown option there ends here, while one after the
  // command's name is left to the parse.
  if (argc > 1 && argv[1][0] == '-' && std::string(argv[1]) != "--help" &&
      std::string(argv[1]) != "-h" && std::string(argv[1]) != "--version") {
    return Fail(UnknownFirstOption(argv[1]));
  }
  if (argc > 1 && argv[1][0] != '-' &&
      std::find(names.begin(), names.end(), argv[1]) == names.end()) {
    return Fail("unknown command '" + Echoed(argv[1]) + "'; the commands are " +
                SentenceList(names) + ", see --help");
  }
  try {
    app.parse(argc, argv);
    for (const auto& [subcommand, action] : declared) {
      if (subcommand->parsed()) {
        // Must follow the parse, which fills in the results, and precede the action, which would
        // take an empty value for the default.
        RequireValues(*subcommand);
        return action();
      }
    }
    return Fail("name a command; see --help");
  } catch (const CLI::CallForHelp& help) {
    // CLI11 derives its help and version requests from ParseError, so these handlers must stand
    // before that one, or asking for help would be reported as an error.
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    return Fail(ParseMessage(app, error, argc, argv));
  } catch (const BrokenPipe&) {
    // The reader has gone, as with "| head": end quietly, as a broken pipe
    // ends a command-line tool.
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
    // Reached only if the raised signal did not end the process, as when it is blocked; 128 plus
    // the signal's number is how a shell reports such an end.
    return 128 + SIGPIPE;
  } catch (const PlanError& error) {
    return Fail(PlanMessage(error));
  } catch (const InputError& error) {
    return Fail(error.what());
  } catch (const OutputError& error) {
    return Fail(error.what());
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}
