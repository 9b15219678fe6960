#include "LabApp.h"

#include <memory>
#include <string>

#include "HelpFormatter.h"
#include "HelpText.h"

DeclaredCommands DeclareLab(CLI::App& app) {
  app.name("tolvane-lab");
  app.description("Replays, measures, sweeps and pictures runs of Tolvane.");
  // Before the commands are added: they take the formatter they find.
  app.formatter(std::make_shared<HelpFormatter>(HelpWidth()));
  app.set_version_flag("--version", TOLVANE_VERSION);
  app.require_subcommand(1);

  std::string helps;
  for (const Command& command : Commands()) {
    helps += (helps.empty() ? "'" : ", '") + std::string("tolvane-lab ") +
             command.Name + " --help'";
  }
  // Before the commands are added, as they take it for their own unless
  // they set one.
  app.footer(Wrapped(
      "Every draw of a run follows from its seed and the scan order, so a "
      "run is replayed exactly. See " +
      helps + "."));
  DeclaredCommands declared;
  for (const Command& command : Commands()) {
    CLI::App* subcommand = app.add_subcommand(command.Name, command.Summary);
    declared.emplace_back(subcommand, command.Declare(*subcommand));
  }
  return declared;
}
