#include "host/desk/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace host::desk {

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> environmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

bool isEmptyDirectory(const fs::path& directory) {
    std::error_code failure;
    return fs::is_directory(directory, failure) && fs::is_empty(directory, failure) && !failure;
}

}  // namespace

std::optional<fs::path> defaultDataDirectory() {
    std::optional<fs::path> base = environmentPath("XDG_DATA_HOME");
    if (!base) {
        std::optional<fs::path> home = environmentPath("HOME");
        if (!home) return std::nullopt;
        base = *home / ".local" / "share";
    }
    return *base / "olva" / "desk";
}

bool prepareDataDirectory(const fs::path& directory, const fs::path& demoData, std::string& error) {
    std::error_code failure;
    const bool exists = fs::exists(directory, failure);
    if (exists && !fs::is_directory(directory, failure)) {
        error = directory.string() + " is not a directory";
        return false;
    }
    if (exists && !isEmptyDirectory(directory)) return true;
    if (!fs::is_directory(demoData, failure)) {
        error = "no demonstration data in " + demoData.string();
        return false;
    }

    const fs::path partial = directory.string() + ".partial-" + std::to_string(::getpid());
    auto giveUp = [&](const std::string& what) {
        error = what + ": " + failure.message();
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        return false;
    };
    fs::remove_all(partial, failure);
    if (directory.has_parent_path() && !fs::create_directories(directory.parent_path(), failure) && failure)
        return giveUp("cannot create " + directory.parent_path().string());
    fs::copy(demoData, partial, fs::copy_options::recursive, failure);
    if (failure) return giveUp("cannot copy " + demoData.string() + " to " + partial.string());
    if (exists && !fs::remove(directory, failure)) return giveUp("cannot replace the empty " + directory.string());
    fs::rename(partial, directory, failure);
    if (failure) return giveUp("cannot move " + partial.string() + " to " + directory.string());
    return true;
}

}  // namespace host::desk
