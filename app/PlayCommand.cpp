// olva play: a scripted session without a screen, on a virtual clock, printing its transcript.

#include <filesystem>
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

// The script's lines; nothing, with the reason on stderr, when it cannot be read. A script may
// come from a pipe, so only a folder is refused before reading.
std::optional<std::vector<host::play::ScriptLine>> readScriptNamed(const std::string& name) {
    if (name == "-") return host::play::readScript(std::cin);
    std::error_code failure;
    if (std::filesystem::is_directory(name, failure)) {
        std::cerr << commandName << ": the script " << name << " is a folder, not a file\n";
        return std::nullopt;
    }
    std::ifstream file(name);
    if (!file) {
        std::cerr << commandName << ": cannot read the script " << name << "\n";
        return std::nullopt;
    }
    auto lines = host::play::readScript(file);
    if (file.bad()) {
        std::cerr << commandName << ": cannot read the script " << name << " to its end\n";
        return std::nullopt;
    }
    return lines;
}

int play(const PlayOptions& options) {
    const auto startTime = startTimeOption(commandName, options.now);
    if (!startTime) return sessionNotStarted;

    auto script = readScriptNamed(options.script);
    if (!script) return sessionNotStarted;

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
