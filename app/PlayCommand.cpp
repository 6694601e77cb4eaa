// olva play: a scripted session without a screen, on a virtual clock, printing its transcript.

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/Commands.h"
#include "app/SessionOptions.h"
#include "host/play/PlaySession.h"
#include "host/play/ScriptReader.h"
#include "host/runtime/Settings.h"

namespace app {

namespace {

constexpr std::string_view commandName = "olva play";

struct PlayOptions {
    std::string directory;
    std::string now;
    std::string script;
    std::vector<std::filesystem::path> formFolders;
};

// Exit codes: 0 every line carried out, 1 a line failed, 2 the session could not start.
constexpr int everyLineCarriedOut = 0;
constexpr int aLineFailed = 1;
constexpr int sessionNotStarted = 2;

std::optional<std::vector<host::play::ScriptLine>> readScriptNamed(const std::string& name) {
    if (name == "-") return host::play::readScript(std::cin);
    std::ifstream file(name);
    if (!file) return std::nullopt;
    return host::play::readScript(file);
}

int play(const PlayOptions& options) {
    const auto startTime = startTimeOption(commandName, options.now);
    if (!startTime) return sessionNotStarted;

    auto script = readScriptNamed(options.script);
    if (!script) {
        std::cerr << commandName << ": cannot read the script " << options.script << "\n";
        return sessionNotStarted;
    }

    const auto directory = sessionDirectoryOption(commandName, options.directory);
    if (!directory) return sessionNotStarted;

    bool carriedOut = false;
    {
        host::play::PlaySession session(host::Settings::installed(directory->path(), options.formFolders), *startTime, std::cout);
        carriedOut = session.run(*script);
    }  // the session ends, closing its forms, before its directory goes
    std::cout.flush();
    return carriedOut ? everyLineCarriedOut : aLineFailed;
}

}  // namespace

void addPlayCommand(CLI::App& olva) {
    auto options = std::make_shared<PlayOptions>();
    auto* command = olva.add_subcommand("play", "run a scripted session headless and print its transcript");
    command->add_option("--dir", options->directory,
                        "working directory of the session (default: a fresh copy of the demonstration data)");
    command->add_option("--now", options->now, "start of the virtual clock, YYYY-MM-DDTHH:MM:SS local time");
    addFormsOption(*command, options->formFolders);
    command->add_option("SCRIPT", options->script, "the script, or - for standard input")->required();
    command->callback([options] { std::exit(play(*options)); });
}

}  // namespace app
