// Placeholder until the icons command is built: it refuses to run.

#include <iostream>

#include "app/Commands.h"

namespace app {

void addIconsCommand(CLI::App& olva) {
    auto* command = olva.add_subcommand("icons", "not built yet");
    command->allow_extras();
    command->callback([] {
        std::cerr << "olva icons: not built yet\n";
        std::exit(2);
    });
}

}  // namespace app
