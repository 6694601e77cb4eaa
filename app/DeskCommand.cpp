// Placeholder until the desk command is built: it refuses to run.

#include <iostream>

#include "app/Commands.h"

namespace app {

void addDeskCommand(CLI::App& olva) {
    auto* command = olva.add_subcommand("desk", "not built yet");
    command->allow_extras();
    command->callback([] {
        std::cerr << "olva desk: not built yet\n";
        std::exit(2);
    });
}

}  // namespace app
