#pragma once
// Modules are loaded from private copies. The file as it is when it is loaded is copied into a
// folder of this host's own, under a name made of the module's name and the hash of its
// content, and the copy is what the dynamic loader maps. A module file that is overwritten,
// truncated or replaced in place afterwards (a build, `cp`, an install step) cannot touch the
// code that runs, and a changed module always has a new name, so it is mapped anew even where
// the image of an older build can never be unloaded (unique symbols pin it).
//
// The folder is olva-modules-PID-XXXXXX in the temporary folder; it goes when the host ends,
// and the folders of hosts that were killed go when the next host makes its own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class ModuleCopies {
public:
    ModuleCopies() = default;
    // Removes the copies; every module loaded from one must have been closed by then (a file
    // still mapped stays mapped after it is removed).
    ~ModuleCopies();
    ModuleCopies(const ModuleCopies&) = delete;
    ModuleCopies& operator=(const ModuleCopies&) = delete;

    struct Copy {
        std::filesystem::path file;  // what to load
        std::string build;           // the content's hash, 16 hex digits: which build of the module this is
    };
    // A private copy of the module file as it is now; the same content gives the same copy.
    // Nothing, with error saying why, when the file cannot be read or the copy written.
    std::optional<Copy> copyOf(const std::filesystem::path& module, std::string& error);

    // The largest module file taken.
    static constexpr std::uintmax_t largestModule = 512u * 1024u * 1024u;

private:
    bool makeFolder(std::string& error);
    std::filesystem::path folder_;
};

// The hash that names a build: a 64-bit hash of the bytes, in hex. The bytes go eight at a step
// into four lanes of their own, so that a module of many megabytes is named in a few
// instructions a word; the lanes, the last bytes and the length are mixed at the end. Bytes
// added in pieces give the build of the same bytes added at once.
class BuildHash {
public:
    BuildHash();
    void add(std::string_view bytes);
    // 16 hex digits.
    std::string build() const;

private:
    static constexpr std::size_t blockSize = 32;
    void addBlocks(const char* blocks, std::size_t count);

    std::uint64_t lanes_[4];
    char block_[blockSize] = {};
    std::size_t held_ = 0;  // bytes of block_ not yet added
    std::uint64_t length_ = 0;
};

std::string buildOf(std::string_view content);

}  // namespace host
