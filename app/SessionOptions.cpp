/*
 * Turns the session options of the headless commands into ready values: a start time, a working
 * directory and a table store. Each resolver falls back to a default when its option is empty; on
 * failure it prints one line on stderr and returns nothing, so that its caller only has to stop.
 * The table store comes after the directory, because it takes that directory's path. The functions
 * that add options bind them to the caller's own variables, which have to live until parsing is
 * done.
 */
#include "app/SessionOptions.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "host/play/StartTime.h"
#include "host/runtime/Clock.h"
#include "host/runtime/modules/Settings.h"
#include "host/services/TableStore.h"

namespace app {

std::optional<std::int64_t> startTimeOption(std::string_view command, const std::string& now) {
    // An empty string counts as not given.
    if (now.empty()) return host::RealClock().now();
    auto moment = host::play::readStartTime(now);
    if (!moment) std::cerr << command << ": --now wants YYYY-MM-DDTHH:MM:SS, a valid local time: " << now << "\n";
    return moment;
}

std::optional<host::play::SessionDirectory> sessionDirectoryOption(std::string_view command, const std::string& directory,
                                                                   const std::filesystem::path& copySource) {
    std::string error;
    // Worked out even when a directory is given, but used only for a copy.
    const std::filesystem::path source = copySource.empty() ? host::Settings::home() / "share/olva/demo" : copySource;
    auto session = directory.empty() ? host::play::SessionDirectory::copyOf(source, error)
                                     : host::play::SessionDirectory::existing(directory);
    if (!session.isValid()) {
        std::cerr << command << ": " << error << "\n";
        return std::nullopt;
    }
    // Opening an existing directory takes no error text, so a --dir that names nothing, or a plain
    // file, is told here.
    if (!std::filesystem::is_directory(session.path())) {
        std::cerr << command << ": no directory " << session.path().string() << "\n";
        return std::nullopt;
    }
    return session;
}

void addTablesOption(CLI::App& command, std::string& uri) {
    command.add_option("--tables", uri,
                       "the PostgreSQL server of a team's tables, as a libpq connection URI "
                       "(postgresql://user@host/database); default: OLVA_TABLES, else the tables stay in the data "
                       "directory")
        ->option_text("URI");
}

std::optional<std::shared_ptr<host::TableStore>> tableStoreOption(std::string_view command, const std::string& uri,
                                                                  const std::filesystem::path& workingDirectory) {
    std::string server = uri;
    // The option wins over the environment; a variable that is set but empty counts as unset.
    if (server.empty())
        if (const char* fromEnvironment = std::getenv("OLVA_TABLES")) server = fromEnvironment;
    // A null pointer inside a filled optional is success: callers test the optional for failure,
    // not the pointer.
    if (server.empty()) return std::shared_ptr<host::TableStore>();
    std::string error;
    std::shared_ptr<host::TableStore> store = host::makePostgresTableStore(server, workingDirectory, error);
    if (!store) {
        std::cerr << command << ": " << error << "\n";
        return std::nullopt;
    }
    return store;
}

void addFormsOption(CLI::App& command, std::vector<std::filesystem::path>& folders) {
    // A folder that does not exist is refused while the command line is parsed, before the
    // command's callback runs.
    command
        .add_option("--forms", folders,
                    "a folder of forms of your own (NAME.json beside NAME.so), searched before the installed forms; "
                    "may be given more than once, and OLVA_FORMS_PATH adds more")
        ->allow_extra_args(false)  // one folder each time: what follows is the command's own
        ->check(CLI::ExistingDirectory);
}

}  // namespace app
