// Placeholder until the shot command is built: it refuses to run.

#include <iostream>

#include "app/Commands.h"

namespace app {

void addShotCommand(CLI::App& olva) {
    auto* command = olva.add_subcommand("shot", "not built yet");
    command->allow_extras();
    command->callback([] {
        std::cerr << "olva shot: not built yet\n";
        std::exit(2);
    });
}

}  // namespace app
