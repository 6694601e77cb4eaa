// olva play: a scripted session without a screen, on a virtual clock, printing its transcript.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Commands.h"
#include "app/SessionOptions.h"
#include "host/play/PlaySession.h"
#include "host/play/ScriptDirectives.h"
#include "host/play/ScriptReader.h"
#include "host/runtime/modules/Settings.h"

namespace app {

namespace {

constexpr std::string_view commandName = "olva play";

struct PlayOptions {
    std::string directory;
    std::string now;
    std::string script;
    std::string tables;
    std::vector<std::filesystem::path> formFolders;
};

// Exit codes: 0 every line carried out, 1 a line failed, 2 the session could not start.
constexpr int everyLineCarriedOut = 0;
constexpr int aLineFailed = 1;
constexpr int sessionNotStarted = 2;

// Where the script's lines come from, and how the transcript goes out: line by line unless the
// script is a file, whose reader is not waiting on each line.
struct ScriptInput {
    std::istream* lines = nullptr;
    std::unique_ptr<std::ifstream> file;
    host::play::PlaySession::Delivery delivery = host::play::PlaySession::Delivery::lineByLine;
};

host::play::PlaySession::Delivery deliveryFor(bool regularFile) {
    return regularFile ? host::play::PlaySession::Delivery::inPieces : host::play::PlaySession::Delivery::lineByLine;
}

// The script opened for reading; nothing, with the reason on stderr, when it cannot be. A script
// may come from a pipe, so only a folder is refused before reading.
std::optional<ScriptInput> openScript(const std::string& name) {
    ScriptInput input;
    if (name == "-") {
        struct stat status {};
        input.lines = &std::cin;
        input.delivery = deliveryFor(fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode));
        return input;
    }
    std::error_code failure;
    if (std::filesystem::is_directory(name, failure)) {
        std::cerr << commandName << ": the script " << name << " is a folder, not a file\n";
        return std::nullopt;
    }
    input.file = std::make_unique<std::ifstream>(name, std::ios::binary);
    if (!*input.file) {
        std::cerr << commandName << ": cannot read the script " << name << "\n";
        return std::nullopt;
    }
    input.lines = input.file.get();
    input.delivery = deliveryFor(std::filesystem::is_regular_file(name, failure));
    return input;
}

// The data a script's directive names: nothing for the demonstration data, else its folder
// (beside the script when relative).
std::filesystem::path dataFolderOf(const host::play::ScriptDirectives& directives, const std::string& script) {
    if (!directives.data || *directives.data == host::play::demonstrationData) return {};
    const std::filesystem::path folder(*directives.data);
    if (folder.is_absolute() || script == "-") return folder;
    return std::filesystem::path(script).parent_path() / folder;
}

// The folders of forms: those the command line gives, then those of the script's directives
// (beside the script when relative).
std::vector<std::filesystem::path> formFoldersOf(const PlayOptions& options,
                                                 const host::play::ScriptDirectives& directives) {
    std::vector<std::filesystem::path> folders = options.formFolders;
    for (const std::string& written : directives.forms) {
        const std::filesystem::path folder(written);
        folders.push_back(folder.is_absolute() || options.script == "-"
                              ? folder
                              : std::filesystem::path(options.script).parent_path() / folder);
    }
    return folders;
}

int play(const PlayOptions& options) {
    auto input = openScript(options.script);
    if (!input) return sessionNotStarted;
    host::play::ScriptReader script(*input->lines);
    std::string directiveError;
    const auto directives = script.readDirectives(directiveError);
    if (!directiveError.empty()) {
        std::cerr << commandName << ": " << directiveError << "\n";
        return sessionNotStarted;
    }

    // What the command line gives comes before what the script's directives say.
    const auto startTime = startTimeOption(commandName, options.now.empty() ? directives.now.value_or("") : options.now);
    if (!startTime) return sessionNotStarted;
    const auto directory = sessionDirectoryOption(commandName, options.directory, dataFolderOf(directives, options.script));
    if (!directory) return sessionNotStarted;

    const auto tableStore = tableStoreOption(commandName, options.tables, directory->path());
    if (!tableStore) return sessionNotStarted;

    bool carriedOut = false;
    {
        host::Settings settings = host::Settings::installed(directory->path(), formFoldersOf(options, directives));
        settings.tableStore = *tableStore;
        // The session's own copy of the data goes when it ends: its writes are synced to no disk.
        if (!directory->outlivesSession()) settings.durability = host::Durability::inKernel;
        host::play::PlaySession session(std::move(settings), *startTime, std::cout);
        if (directives.firstWindowHandle) session.runtime().setNextWindowHandle(*directives.firstWindowHandle);
        carriedOut = session.run(script, input->delivery);
    }  // the session ends, closing its forms, before its directory goes
    std::cout.flush();
    if (script.failed()) {
        std::cerr << commandName << ": cannot read the script " << options.script << " to its end\n";
        return aLineFailed;
    }
    return carriedOut ? everyLineCarriedOut : aLineFailed;
}

}  // namespace

void addPlayCommand(CLI::App& olva) {
    auto options = std::make_shared<PlayOptions>();
    auto* command = olva.add_subcommand("play", "run a scripted session headless and print its transcript");
    command->add_option("--dir", options->directory,
                        "working directory of the session (default: a fresh copy of the data the script's #! data "
                        "names, else of the demonstration data)");
    command->add_option("--now", options->now,
                        "start of the virtual clock, YYYY-MM-DDTHH:MM:SS local time (default: the script's "
                        "#! now, else the real time)");
    addFormsOption(*command, options->formFolders);  // before the folders of the script's #! forms
    addTablesOption(*command, options->tables);
    command->add_option("SCRIPT", options->script, "the script, or - for standard input")->required();
    command->callback([options] { std::exit(play(*options)); });
}

}  // namespace app
