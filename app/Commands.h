#pragma once
// The subcommands of the olva command; each registers its options and its action.

#include <CLI/CLI.hpp>

namespace app {

void addIconsCommand(CLI::App& olva);
void addPlayCommand(CLI::App& olva);
void addShotCommand(CLI::App& olva);
void addDeskCommand(CLI::App& olva);
void addCheckCommand(CLI::App& olva);

}  // namespace app
