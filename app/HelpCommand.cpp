// olva help [TOPIC]: the references installed with olva (share/olva/docs), printed as they are
// written: the module API, the description format, the olva play language. Without a topic,
// the topics. Exit status 0, or 1 for a topic that is not there.

#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "host/api/Text.h"
#include "host/runtime/modules/Settings.h"
#include "host/services/RegularFiles.h"

namespace app {

namespace {

// Prints one of the installed references, or the list of them, to standard output. One table of
// topics drives the list, the lookup and the names offered after an unknown topic. addHelpCommand
// passes the word it parsed to printHelp and exits with the status that returns.
struct Topic {
    const char* name;
    const char* file;
    const char* about;
};

// Rows are listed in this order. A new topic needs its file in docsFolder(), and the help texts in
// addHelpCommand name the topics separately.
constexpr Topic topics[] = {
    {"module", "module-api.md", "what a form's code sees: the operate record, the library operations, Enter and the default button"},
    {"description", "form-description.md", "the form description format: every object and property, the limits, the refusals"},
    {"play", "play-language.md", "the olva play language: directives, script lines and transcript lines"},
};

std::filesystem::path docsFolder() { return host::Settings::home() / "share" / "olva" / "docs"; }

int printHelp(const std::string& asked) {
    if (asked.empty()) {
        std::cout << "olva help TOPIC prints a reference (from " << docsFolder().string() << "):\n";
        for (const Topic& topic : topics) std::cout << "  " << topic.name << "  " << topic.about << "\n";
        return 0;
    }
    for (const Topic& topic : topics) {
        // The whole name must match, in either case: "PLAY" finds play, while "pla" matches no row
        // and ends at the error below.
        if (!host::equalsNoCase(asked, topic.name)) continue;
        constexpr std::uintmax_t largest = 1024 * 1024;
        std::string fault;
        const auto text = host::readRegularFile(docsFolder() / topic.file, largest, fault);
        // An unreadable file ends the command with its full path and the reader's reason, since
        // the topic itself was found.
        if (!text) {
            std::cerr << "olva help: " << (docsFolder() / topic.file).string() << ": " << fault << "\n";
            return 1;
        }
        std::cout << *text;
        return 0;
    }
    std::cerr << "olva help: no topic \"" << asked << "\"; the topics are:";
    for (const Topic& topic : topics) std::cerr << " " << topic.name;
    std::cerr << "\n";
    return 1;
}

}  // namespace

void addHelpCommand(CLI::App& olva) {
    // Empty unless TOPIC is given, which printHelp takes as a request for the list. Shared because
    // parsing fills it after this function returns.
    auto topic = std::make_shared<std::string>();
    auto* command = olva.add_subcommand("help", "print a reference: the module API, the description format, the play language");
    command->add_option("TOPIC", *topic, "module, description or play (none: the list)");
    command->callback([topic] { std::exit(printHelp(*topic)); });
}

}  // namespace app
