#include "host/services/ModuleCopies.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/services/RegularFiles.h"

namespace host {

namespace fs = std::filesystem;

std::string buildOf(const std::string& content) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : content) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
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
    std::error_code failure;
    for (fs::directory_iterator entry(base, failure), end; !failure && entry != end; entry.increment(failure)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(folderPrefix)) continue;
        const std::string rest = name.substr(folderPrefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") < dash) continue;
        struct stat status {};
        if (::lstat(entry->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
            continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove_all(entry->path(), ignored);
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
