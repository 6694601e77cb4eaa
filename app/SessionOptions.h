#pragma once
// The options olva play and olva shot share: where the session works (--dir) and when its
// virtual clock starts (--now). Each is read here; when it cannot be, the user is told why on
// stderr under the command's name ("olva play: …") and nothing comes back. --forms, which the
// desk takes too, is added here.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/play/SessionDirectory.h"

namespace host {
class TableStore;
}

namespace app {

// --now as local time, or the real clock's time when it is not given.
std::optional<std::int64_t> startTimeOption(std::string_view command, const std::string& now);

// --dir as the user gave it, or when it is not given a fresh copy of copySource (by default
// the demonstration data).
std::optional<host::play::SessionDirectory> sessionDirectoryOption(std::string_view command, const std::string& directory,
                                                                   const std::filesystem::path& copySource = {});

// --tables URI: the server of a team's tables, by a libpq connection URI; OLVA_TABLES when
// not given.
void addTablesOption(CLI::App& command, std::string& uri);
// The store uri names, or OLVA_TABLES when uri is empty: the server's (seeded from
// workingDirectory when its tables are missing), or a null pointer for the embedded default.
// Nothing, with the reason on stderr, when the server cannot be reached.
std::optional<std::shared_ptr<host::TableStore>> tableStoreOption(std::string_view command, const std::string& uri,
                                                                  const std::filesystem::path& workingDirectory);

// --forms DIR, as often as wanted: folders of forms of one's own (descriptions beside their
// modules), searched before the installed forms.
void addFormsOption(CLI::App& command, std::vector<std::filesystem::path>& folders);

}  // namespace app
