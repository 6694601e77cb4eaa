#pragma once
// The subcommands of the olva command; each registers its options and its action.

#include <CLI/CLI.hpp>

namespace app {

void addIconsCommand(CLI::App& olva);
// The subcommands of olva icons that draw pictures and add them to a table.
void addIconsMakeCommand(CLI::App& icons);
void addIconsAddCommand(CLI::App& icons);
void addPlayCommand(CLI::App& olva);
void addShotCommand(CLI::App& olva);
void addDeskCommand(CLI::App& olva);
void addCheckCommand(CLI::App& olva);
void addNewCommand(CLI::App& olva);
void addHelpCommand(CLI::App& olva);

}  // namespace app
