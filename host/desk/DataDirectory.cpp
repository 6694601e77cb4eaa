/*
 * Prepares the directory the desk works in by filling a new or empty one from the demonstration
 * data. The copy is built under a temporary name next to the target, files kept from an earlier
 * start are moved into it, and a rename puts it in place. A directory that already holds data is
 * left untouched.
 */
#include "host/desk/DataDirectory.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "host/desk/KeptStart.h"

namespace host::desk {

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> environmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME falls back to
    // HOME.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

// Nothing of the person's: empty, or holding only what the desk keeps for its next start
// (a person who empties the directory with `rm *` leaves those).
bool holdsNoData(const fs::path& directory) {
    std::error_code failure;
    if (!fs::is_directory(directory, failure)) return false;
    for (fs::directory_iterator entry(directory, failure), end; !failure && entry != end; entry.increment(failure))
        if (!isKeptForTheNextStart(entry->path().filename().string())) return false;
    // A directory that cannot be listed counts as holding data, so it is used as it is and never
    // replaced.
    return !failure;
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
    if (exists && !holdsNoData(directory)) return true;
    if (!fs::is_directory(demoData, failure)) {
        error = "no demonstration data in " + demoData.string();
        return false;
    }

    // With process id 4711, /data/desk is built as /data/desk.partial-4711. Staying in the same
    // parent lets the rename at the end work without crossing file systems.
    const fs::path partial = directory.string() + ".partial-" + std::to_string(::getpid());
    auto giveUp = [&](const std::string& what) {
        error = what + ": " + failure.message();
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        return false;
    };
    fs::remove_all(partial, failure);
    // create_directories also returns false when the parent is already there, so only a set error
    // code means failure.
    if (directory.has_parent_path() && !fs::create_directories(directory.parent_path(), failure) && failure)
        return giveUp("cannot create " + directory.parent_path().string());
    fs::copy(demoData, partial, fs::copy_options::recursive, failure);
    if (failure) return giveUp("cannot copy " + demoData.string() + " to " + partial.string());
    if (exists) {
        // What the desk kept there goes along into the copy.
        std::vector<fs::path> kept;
        // The entries are listed before any is moved, because changing a directory during
        // iteration leaves it unspecified what the iterator still sees.
        for (fs::directory_iterator entry(directory, failure), end; !failure && entry != end; entry.increment(failure))
            kept.push_back(entry->path());
        for (const fs::path& file : kept)
            if (!failure) fs::rename(file, partial / file.filename(), failure);
        // remove takes only an empty directory, so the kept files have to be out of it first.
        if (failure || !fs::remove(directory, failure)) return giveUp("cannot replace the empty " + directory.string());
    }
    fs::rename(partial, directory, failure);
    if (failure) return giveUp("cannot move " + partial.string() + " to " + directory.string());
    return true;
}

}  // namespace host::desk
