#pragma once
// The working directory of a session: one the user names, or a fresh copy of the bundled
// demonstration data that is removed again when the session ends, so that a script changes
// no data of a user.

#include <filesystem>
#include <string>

namespace host::play {

class SessionDirectory {
public:
    // The user's own directory, used as it is and kept.
    static SessionDirectory existing(std::filesystem::path directory);
    // A fresh copy of source under the system's temporary directory; on failure the
    // directory is empty and error says why.
    static SessionDirectory copyOf(const std::filesystem::path& source, std::string& error);

    SessionDirectory(SessionDirectory&& other) noexcept;
    SessionDirectory& operator=(SessionDirectory&&) = delete;
    SessionDirectory(const SessionDirectory&) = delete;
    ~SessionDirectory();

    const std::filesystem::path& path() const { return path_; }
    bool isValid() const { return !path_.empty(); }
    // Whether the directory is kept after the session: what is written into one that is not
    // needs to survive no power cut.
    bool outlivesSession() const { return !removeAtEnd_; }

private:
    SessionDirectory(std::filesystem::path path, bool removeAtEnd) : path_(std::move(path)), removeAtEnd_(removeAtEnd) {}
    std::filesystem::path path_;
    bool removeAtEnd_ = false;
};

}  // namespace host::play
