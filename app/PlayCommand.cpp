// Placeholder until the play command is built: it refuses to run.

#include <iostream>

#include "app/Commands.h"

namespace app {

void addPlayCommand(CLI::App& olva) {
    auto* command = olva.add_subcommand("play", "not built yet");
    command->allow_extras();
    command->callback([] {
        std::cerr << "olva play: not built yet\n";
        std::exit(2);
    });
}

}  // namespace app
