#pragma once
// `olva desk`: the host on its event thread, on real time, behind a local web page. It prints
// the page's address with the token, opens its forms (one that cannot open is reported, on the
// page too, and the desk goes on without it), and serves until it is interrupted (SIGINT,
// SIGTERM); then it closes the forms, which writes their edits. A second signal ends it at once.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace host::desk {

struct DeskOptions {
    std::optional<std::filesystem::path> directory;  // the data directory; the default when none
    // Nothing: the port of the last start on this data directory when it is free, else a free
    // one, so that a page left open finds the desk again; 0: a free port.
    std::optional<int> port;
    bool newToken = false;  // a new token instead of the one kept in the data directory
    std::string bindAddress = "127.0.0.1";
    std::vector<std::string> forms;  // opened at start; the template when none
    std::vector<std::filesystem::path> formFolders;  // searched for forms before the installed ones
    bool watch = false;  // reopen a form when its description or module file changes
    std::optional<std::filesystem::path> record;  // records the session into this script
    // The PostgreSQL server of the forms' tables (a libpq connection URI); the data
    // directory's ".db" files when empty.
    std::string tables;
    // The page gets the hooks browser tests wait on (OLVA_DESK_TEST_HOOKS=1 in the environment).
    bool testHooks = false;
};

// Exit codes: 0 the desk ran and was stopped, 2 it could not start.
int runDesk(const DeskOptions& options, std::ostream& out, std::ostream& err);

// The forms the page offers: the template and the four demonstration forms.
const std::vector<std::string>& offeredForms();

}  // namespace host::desk
