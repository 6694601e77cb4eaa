#include "host/desk/KeptStart.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/desk/http/AccessToken.h"
#include "host/services/RegularFiles.h"

namespace host::desk {

namespace {

namespace fs = std::filesystem;

constexpr const char* tokenFileName = ".desk-token";
constexpr const char* portFileName = ".desk-port";
constexpr const char* windowsFileName = ".desk-windows";  // DeskLayout.h
// Reading asks for one byte more than this: 65 bytes got means the file is too long, and it is
// refused rather than cut.
constexpr std::size_t longestKeptText = 64;

// The whole of a regular file of the person's own (a link is never followed), if it is one
// of at most longest bytes. Opened without waiting: a FIFO put in its place would block the
// open for ever.
std::optional<std::string> readOwnFile(const fs::path& file, std::size_t longest, bool& othersMayRead) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return std::nullopt;
    struct stat status{};
    std::string bytes;
    bool read = false;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
        bytes.resize(longest + 1);
        std::size_t got = 0;
        for (;;) {
            const ssize_t part = ::read(descriptor, bytes.data() + got, bytes.size() - got);
            if (part < 0 && errno == EINTR) continue;
            if (part <= 0) {
                read = part == 0;
                break;
            }
            got += static_cast<std::size_t>(part);
            if (got == bytes.size()) break;
        }
        bytes.resize(got);
    }
    ::close(descriptor);
    if (!read || bytes.size() > longest) return std::nullopt;
    othersMayRead = (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
    return bytes;
}

struct KeptText {
    std::string text;
    bool othersMayRead = false;
};

// What stands at file, when it is there and neither a regular file nor a link (a FIFO, a
// device, a folder): such a file is neither read nor replaced.
std::optional<std::string> strangeKind(const fs::path& file) {
    std::error_code failure;
    const fs::file_type type = fs::symlink_status(file, failure).type();
    if (failure || type == fs::file_type::not_found || type == fs::file_type::regular || type == fs::file_type::symlink)
        return std::nullopt;
    return file.string() + " is " + fileTypeName(type) + ", not a regular file";
}

// The first line of a regular file of the person's own (a link is never followed), if it is
// one and short.
std::optional<KeptText> readKept(const fs::path& file) {
    bool othersMayRead = false;
    std::optional<std::string> text = readOwnFile(file, longestKeptText, othersMayRead);
    if (!text) return std::nullopt;
    return KeptText{text->substr(0, text->find('\n')), othersMayRead};
}

// Writes text as the whole of file, which only its owner may read: into a new file beside it,
// moved over it once written, so that a start cut short leaves the file as it was.
bool writeKept(const fs::path& file, const std::string& text, std::string& error) {
    if (auto strange = strangeKind(file)) {
        error = *strange;
        return false;
    }
    const fs::path partial = file.string() + ".partial-" + std::to_string(::getpid());
    ::unlink(partial.c_str());
    const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        error = file.string() + ": " + std::strerror(errno);
        return false;
    }
    const std::string line = text.ends_with('\n') ? text : text + "\n";
    const bool written = ::write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                         ::fsync(descriptor) == 0;
    if (!written) error = file.string() + ": " + std::strerror(errno);
    ::close(descriptor);
    if (written && ::rename(partial.c_str(), file.c_str()) == 0) return true;
    if (written) error = file.string() + ": " + std::strerror(errno);
    ::unlink(partial.c_str());
    return false;
}

bool isToken(const std::string& text) {
    return text.size() == accessTokenDigits &&
           std::all_of(text.begin(), text.end(), [](char digit) { return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'); });
}

}  // namespace

std::string keptAccessToken(const fs::path& directory, bool makeNew, std::string& warning) {
    const fs::path file = directory / tokenFileName;
    if (!makeNew) {
        std::optional<KeptText> kept = readKept(file);
        if (kept && isToken(kept->text) && !kept->othersMayRead) return kept->text;
        if (kept && isToken(kept->text))
            warning = "others could read the token in " + file.string() + ": the desk has a new one";
    }
    const std::string token = makeAccessToken();
    std::string error;
    if (!writeKept(file, token, error))
        warning = "cannot keep the token (" + error +
                  "): a page left open will not reconnect to the desk once it is started again";
    return token;
}

std::optional<int> keptPort(const fs::path& directory) {
    std::optional<KeptText> kept = readKept(directory / portFileName);
    if (!kept) return std::nullopt;
    int port = 0;
    const auto [end, error] = std::from_chars(kept->text.data(), kept->text.data() + kept->text.size(), port);
    // The number must fill the whole text: "8080x" parses as 8080 but stops before the x and is
    // refused, as are an empty line, "0" and "65536".
    if (error != std::errc() || end != kept->text.data() + kept->text.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

bool keepPort(const fs::path& directory, int port, std::string& error) {
    if (keptPort(directory) == port) return true;
    return writeKept(directory / portFileName, std::to_string(port), error);
}

std::optional<std::string> readKeptFile(const fs::path& file, std::size_t longest) {
    bool othersMayRead = false;
    return readOwnFile(file, longest, othersMayRead);
}

bool writeKeptFile(const fs::path& file, const std::string& text, std::string& error) {
    return writeKept(file, text, error);
}

bool isKeptForTheNextStart(std::string_view fileName) {
    return fileName == tokenFileName || fileName == portFileName || fileName == windowsFileName;
}

}  // namespace host::desk
