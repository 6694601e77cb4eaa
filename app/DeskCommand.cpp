// olva desk: the forms in a local web page, on real time, with the person's own data.

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/Commands.h"
#include "app/SessionOptions.h"
#include "host/desk/Desk.h"

namespace app {

namespace {

// Turns the command line of olva desk into the options that host::desk::runDesk takes.
// addDeskCommand ties each option to a field of one shared DeskArguments, which parsing fills in.
// The callback then copies the fields into a DeskOptions and ends the process with the status
// runDesk returns. Directory, port and record are copied only when given, so that otherwise the
// defaults of DeskOptions stand.
struct DeskArguments {
    std::string directory;
    int port = 0;
    bool newToken = false;
    // Copied into the options unconditionally, so this default decides the address when --bind is
    // left out.
    std::string bindAddress = "127.0.0.1";
    std::vector<std::string> forms;
    std::vector<std::filesystem::path> formFolders;
    bool watch = false;
    std::string record;
    std::string tables;
};

}  // namespace

void addDeskCommand(CLI::App& olva) {
    // The options hold references to these fields and parsing writes them after this function has
    // returned, so the callback's copy of the pointer must keep them alive.
    auto arguments = std::make_shared<DeskArguments>();
    auto* command = olva.add_subcommand("desk", "show the forms in a local web page");
    command->add_option("--dir", arguments->directory,
                        "the data directory (default: ${XDG_DATA_HOME:-~/.local/share}/olva/desk, made from the "
                        "demonstration data on first start)");
    CLI::Option* port =
        command
            ->add_option("--port", arguments->port,
                         "the port to listen on; 0 for a free one (default: the port of the last start on the data "
                         "directory while it is free, else a free one)")
            ->check(CLI::Range(0, 65535));
    command->add_flag("--new-token", arguments->newToken,
                      "make a new token: addresses printed before stop working (default: the token kept in the data "
                      "directory, so that a page left open reconnects)");
    command->add_option("--bind", arguments->bindAddress, "the address to listen on (default: 127.0.0.1 only)");
    addFormsOption(*command, arguments->formFolders);
    addTablesOption(*command, arguments->tables);
    command->add_flag("--watch", arguments->watch,
                      "reopen a form in place when its description, pictures or module change, loading each build "
                      "of a module anew; follow a project's sources and run its build step (and say in the page why "
                      "a change is refused)");
    command->add_option("--record", arguments->record,
                        "record the session as an olva play script into FILE, and its transcript into "
                        "FILE.transcript")
        ->option_text("FILE");
    // With no form named the list stays empty and is passed on so; ovx_Base is not filled in here.
    command->add_option("FORM", arguments->forms, "forms to open at start, by title or file name (default: ovx_Base)");
    command->callback([arguments, port] {
        host::desk::DeskOptions options;
        if (!arguments->directory.empty()) options.directory = arguments->directory;
        // The count tells "--port 0" from no --port: both leave arguments->port at 0, but only the
        // first sets options.port.
        if (port->count() > 0) options.port = arguments->port;
        options.newToken = arguments->newToken;
        options.bindAddress = arguments->bindAddress;
        options.forms = arguments->forms;
        options.formFolders = arguments->formFolders;
        options.watch = arguments->watch;
        if (!arguments->record.empty()) options.record = arguments->record;
        options.tables = arguments->tables;
        // A value from the command line wins over OLVA_TABLES. The null test is needed because a
        // string cannot be assigned from the null that getenv gives for an unset variable.
        if (options.tables.empty())
            if (const char* fromEnvironment = std::getenv("OLVA_TABLES")) options.tables = fromEnvironment;
        // Only the browser tests start a desk whose page has their hooks.
        const char* testHooks = std::getenv("OLVA_DESK_TEST_HOOKS");
        // Exactly "1" turns the hooks on; unset, empty or "true" leaves them off.
        options.testHooks = testHooks != nullptr && std::string_view(testHooks) == "1";
        std::exit(host::desk::runDesk(options, std::cout, std::cerr));
    });
}

}  // namespace app
