#include "host/services/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace host {

namespace {

std::filesystem::file_type fileTypeOfMode(mode_t mode) {
    using std::filesystem::file_type;
    if (S_ISREG(mode)) return file_type::regular;
    if (S_ISDIR(mode)) return file_type::directory;
    if (S_ISFIFO(mode)) return file_type::fifo;
    if (S_ISCHR(mode)) return file_type::character;
    if (S_ISBLK(mode)) return file_type::block;
    if (S_ISSOCK(mode)) return file_type::socket;
    return file_type::unknown;
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    // A copy would close the same descriptor number a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

std::string fileTypeName(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::regular: return "a regular file";
        case file_type::directory: return "a folder";
        case file_type::symlink: return "a symbolic link";
        case file_type::fifo: return "a FIFO";
        case file_type::character: return "a character device";
        case file_type::block: return "a block device";
        case file_type::socket: return "a socket";
        case file_type::not_found: return "missing";
        default: return "a special file";
    }
}

bool readRegularFileInPieces(const std::filesystem::path& path, std::uintmax_t largestBytes,
                             const std::function<bool(std::string_view)>& piece, std::string& fault) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        fault = errno == ENOENT ? std::string("no such file") : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        fault = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        fault = "is " + fileTypeName(fileTypeOfMode(status.st_mode)) + ", not a regular file";
        return false;
    }
    const auto tooLarge = [&] {
        fault = "holds more than " + std::to_string(largestBytes) + " bytes";
        return false;
    };
    if (static_cast<std::uintmax_t>(status.st_size) > largestBytes) return tooLarge();

    // Read to the end rather than to the size seen: the file may change meanwhile.
    std::uintmax_t total = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            fault = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (count == 0) return true;
        total += static_cast<std::uintmax_t>(count);
        if (total > largestBytes) return tooLarge();
        if (!piece(std::string_view(buffer, static_cast<std::size_t>(count)))) return false;
    }
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uintmax_t largestBytes,
                                           std::string& fault) {
    std::string content;
    const bool read = readRegularFileInPieces(path, largestBytes, [&](std::string_view piece) {
        content.append(piece);
        return true;
    }, fault);
    if (!read) return std::nullopt;
    return content;
}

}  // namespace host
