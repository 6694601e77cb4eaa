/*
 * Hands out a directory together with the duty, or not, to delete it. An existing directory is
 * merely pointed at; a copy is owned, and its destructor removes the whole tree. Failure is told
 * by an empty path and a message.
 */
#include "host/play/SessionDirectory.h"

#include <stdlib.h>

#include <system_error>

namespace host::play {

namespace fs = std::filesystem;

SessionDirectory SessionDirectory::existing(fs::path directory) { return SessionDirectory(std::move(directory), false); }

SessionDirectory SessionDirectory::copyOf(const fs::path& source, std::string& error) {
    std::error_code failure;
    if (!fs::is_directory(source, failure)) {
        error = "no demonstration data at " + source.string();
        return SessionDirectory({}, false);
    }
    // mkdtemp writes the name it chose over the X's, so the pattern must be a writable string and
    // is the real path afterwards.
    std::string pattern = (fs::temp_directory_path(failure) / "olva-play-XXXXXX").string();
    if (failure || ::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary directory for the session";
        return SessionDirectory({}, false);
    }
    // Owned from here on, so an early return below also deletes what was copied.
    SessionDirectory directory(fs::path(pattern), true);
    fs::copy(source, directory.path(), fs::copy_options::recursive, failure);
    if (failure) {
        error = "cannot copy " + source.string() + ": " + failure.message();
        return SessionDirectory({}, false);  // the half copy goes with `directory`
    }
    return directory;
}

// The source gives up its path and its duty; otherwise its destructor would delete the tree under
// the new owner.
SessionDirectory::SessionDirectory(SessionDirectory&& other) noexcept
    : path_(std::move(other.path_)), removeAtEnd_(other.removeAtEnd_) {
    other.path_.clear();
    other.removeAtEnd_ = false;
}

SessionDirectory::~SessionDirectory() {
    if (!removeAtEnd_ || path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace host::play
