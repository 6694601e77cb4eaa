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

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uintmax_t largestBytes,
                                           std::string& fault) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        fault = errno == ENOENT ? std::string("no such file") : std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        fault = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        fault = "is " + fileTypeName(fileTypeOfMode(status.st_mode)) + ", not a regular file";
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        fault = "holds more than " + std::to_string(largestBytes) + " bytes";
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(status.st_size) > largestBytes) return tooLarge();

    // Read to the end rather than to the size seen: the file may change meanwhile. Read straight
    // into the text, one byte beyond the size seen so that the first read that ends can say so
    // (a module of many megabytes is read at every start).
    const std::uintmax_t oneBeyondLargest = largestBytes + (largestBytes < UINTMAX_MAX ? 1 : 0);
    std::string content(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (filled > largestBytes) return tooLarge();
            content.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(2 * filled, oneBeyondLargest)));
        }
        const ssize_t count = ::read(file.get(), content.data() + filled, content.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            fault = std::string("cannot be read: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
        if (filled > largestBytes) return tooLarge();
    }
    content.resize(filled);
    return content;
}

}  // namespace host
