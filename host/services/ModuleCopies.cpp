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

// Eight bytes a step in four lanes of their own, so that a module of many megabytes is named in
// a few instructions per word rather than several per byte; the lanes, the last bytes and the
// length are mixed at the end.
std::string buildOf(const std::string& content) {
    std::uint64_t lanes[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull};
    const char* place = content.data();
    std::size_t left = content.size();
    for (; left >= sizeof lanes; left -= sizeof lanes, place += sizeof lanes) {
        for (std::size_t lane = 0; lane < 4; ++lane)
            lanes[lane] = std::rotl((lanes[lane] ^ wordAt(place + 8 * lane)) * hashPrime, 29);
    }
    std::uint64_t hash = mixed(content.size());
    for (std::uint64_t lane : lanes) hash = (hash ^ mixed(lane)) * hashPrime;
    for (; left > 0; --left, ++place) hash = (hash ^ static_cast<unsigned char>(*place)) * hashPrime;
    hash = mixed(hash);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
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

// Written beside its place and moved there whole, so that a copy is never seen half-written.
bool writeWhole(const fs::path& target, const std::string& content, std::string& error) {
    const fs::path writing = target.string() + ".writing";
    const int descriptor = ::open(writing.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
    bool written = descriptor >= 0;
    for (std::size_t done = 0; written && done < content.size();) {
        const ssize_t count = ::write(descriptor, content.data() + done, content.size() - done);
        if (count <= 0) written = false;
        else done += static_cast<std::size_t>(count);
    }
    if (descriptor >= 0 && ::close(descriptor) != 0) written = false;
    if (written && ::rename(writing.c_str(), target.c_str()) == 0) return true;
    ::unlink(writing.c_str());
    error = "cannot write a copy of the module to " + target.string();
    return false;
}

}  // namespace

std::optional<ModuleCopies::Copy> ModuleCopies::copyOf(const fs::path& module, std::string& error) {
    std::string fault;
    const std::optional<std::string> content = readRegularFile(module, largestModule, fault);
    if (!content) {
        error = module.string() + ": " + fault;
        return std::nullopt;
    }
#ifdef OLVA_MODULES_IN_PLACE
    return Copy{module, buildOf(*content)};
#endif
    if (!makeFolder(error)) return std::nullopt;
    Copy copy{{}, buildOf(*content)};
    copy.file = folder_ / (module.stem().string() + "-" + copy.build + ".so");
    std::error_code failure;
    if (!fs::exists(copy.file, failure) && !writeWhole(copy.file, *content, error)) return std::nullopt;
    return copy;
}

}  // namespace host
