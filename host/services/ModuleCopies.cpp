#include "host/services/ModuleCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "host/services/RegularFiles.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t hashPrime = 0x100000001b3ull;

std::uint64_t wordAt(const char* place) {
    std::uint64_t word = 0;
    std::memcpy(&word, place, sizeof word);
    return word;
}

// Every bit of the word reaches every bit of the result.
std::uint64_t mixed(std::uint64_t word) {
    word ^= word >> 33;
    word *= 0xff51afd7ed558ccdull;
    word ^= word >> 33;
    word *= 0xc4ceb9fe1a85ec53ull;
    return word ^ (word >> 33);
}

}  // namespace

BuildHash::BuildHash()
    : lanes_{0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull} {}

// The lanes are kept in registers over the run of blocks: the loop every byte goes through.
void BuildHash::addBlocks(const char* blocks, std::size_t count) {
    std::uint64_t first = lanes_[0], second = lanes_[1], third = lanes_[2], fourth = lanes_[3];
    for (const char* end = blocks + count * blockSize; blocks != end; blocks += blockSize) {
        first = std::rotl((first ^ wordAt(blocks)) * hashPrime, 29);
        second = std::rotl((second ^ wordAt(blocks + 8)) * hashPrime, 29);
        third = std::rotl((third ^ wordAt(blocks + 16)) * hashPrime, 29);
        fourth = std::rotl((fourth ^ wordAt(blocks + 24)) * hashPrime, 29);
    }
    lanes_[0] = first, lanes_[1] = second, lanes_[2] = third, lanes_[3] = fourth;
}

void BuildHash::add(std::string_view bytes) {
    if (bytes.empty()) return;
    length_ += bytes.size();
    if (held_ > 0) {
        const std::size_t taken = std::min(bytes.size(), blockSize - held_);
        std::memcpy(block_ + held_, bytes.data(), taken);
        held_ += taken;
        bytes.remove_prefix(taken);
        if (held_ < blockSize) return;
        addBlocks(block_, 1);
        held_ = 0;
    }
    const std::size_t blocks = bytes.size() / blockSize;
    addBlocks(bytes.data(), blocks);
    bytes.remove_prefix(blocks * blockSize);
    if (!bytes.empty()) std::memcpy(block_, bytes.data(), bytes.size());
    held_ = bytes.size();
}

std::string BuildHash::build() const {
    std::uint64_t hash = mixed(length_);
    for (std::uint64_t lane : lanes_) hash = (hash ^ mixed(lane)) * hashPrime;
    for (std::size_t index = 0; index < held_; ++index) hash = (hash ^ static_cast<unsigned char>(block_[index])) * hashPrime;
    hash = mixed(hash);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string buildOf(std::string_view content) {
    BuildHash hash;
    hash.add(content);
    return hash.build();
}

ModuleCopies::~ModuleCopies() {
    if (folder_.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

namespace {

constexpr std::string_view folderPrefix = "olva-modules-";

// The folders of copies that hosts which are gone left behind (a host that was killed removes
// nothing): this user's folders named after a process that no longer runs.
void removeLeftFolders(const fs::path& base) {
    // Read with readdir and picked by the bytes of the name, no path made for an entry that is
    // not ours: the temporary folder may hold thousands, and every host walks it as it starts.
    DIR* folder = ::opendir(base.c_str());
    if (folder == nullptr) return;
    std::vector<fs::path> left;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(folderPrefix)) continue;
        const std::string_view rest = name.substr(folderPrefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || rest.find_first_not_of("0123456789") < dash) continue;
        const fs::path path = base / name;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) continue;
        const long pid = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        left.push_back(path);
    }
    ::closedir(folder);
    // Removed once the walk is over: entries taken away under readdir may be skipped or repeated.
    for (const fs::path& path : left) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
}

}  // namespace

bool ModuleCopies::makeFolder(std::string& error) {
    if (!folder_.empty()) return true;
    std::error_code failure;
    fs::path base = fs::temp_directory_path(failure);
    if (failure) base = "/tmp";
    removeLeftFolders(base);
    std::string pattern = (base / (std::string(folderPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a folder for module copies in " + base.string();
        return false;
    }
    folder_ = pattern;
    return true;
}

namespace {

// A file written as the module is read, and then moved whole to its place (or dropped when a
// copy of the same build is there already), so that a copy is never seen half-written.
class CopyBeingWritten {
public:
    explicit CopyBeingWritten(fs::path writing) : writing_(std::move(writing)) {
        descriptor_ = ::open(writing_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
    }
    ~CopyBeingWritten() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (!placed_) ::unlink(writing_.c_str());
    }
    CopyBeingWritten(const CopyBeingWritten&) = delete;
    CopyBeingWritten& operator=(const CopyBeingWritten&) = delete;

    bool write(std::string_view bytes) {
        while (descriptor_ >= 0 && !bytes.empty()) {
            const ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(count));
        }
        return descriptor_ >= 0;
    }

    bool placeAt(const fs::path& target) {
        const int descriptor = std::exchange(descriptor_, -1);
        if (::close(descriptor) != 0) return false;
        std::error_code failure;
        if (fs::exists(target, failure)) return true;  // the same content, copied before
        placed_ = ::rename(writing_.c_str(), target.c_str()) == 0;
        return placed_;
    }

private:
    fs::path writing_;
    int descriptor_ = -1;
    bool placed_ = false;
};

}  // namespace

// The module is read once, in pieces: each is hashed and written to the copy as it comes, so
// that a module of many megabytes is never held whole.
std::optional<ModuleCopies::Copy> ModuleCopies::copyOf(const fs::path& module, std::string& error) {
    BuildHash hash;
#ifdef OLVA_MODULES_IN_PLACE
    std::string fault;
    const bool read = readRegularFileInPieces(module, largestModule, [&](std::string_view piece) {
        hash.add(piece);
        return true;
    }, fault);
    if (!read) {
        error = module.string() + ": " + fault;
        return std::nullopt;
    }
    return Copy{module, hash.build()};
#else
    if (!makeFolder(error)) return std::nullopt;
    CopyBeingWritten writing(folder_ / (module.stem().string() + ".writing"));
    std::string fault;
    bool written = true;
    const bool read = readRegularFileInPieces(module, largestModule, [&](std::string_view piece) {
        hash.add(piece);
        written = writing.write(piece);
        return written;
    }, fault);
    Copy copy{{}, hash.build()};
    copy.file = folder_ / (module.stem().string() + "-" + copy.build + ".so");
    if (!read && written) {
        error = module.string() + ": " + fault;
        return std::nullopt;
    }
    if (!written || !writing.placeAt(copy.file)) {
        error = "cannot write a copy of the module to " + copy.file.string();
        return std::nullopt;
    }
    return copy;
#endif
}

}  // namespace host
