#pragma once
// A fresh directory under the system's temporary directory, named after what it is for
// ("olva-services-…") and removed with everything in it when it goes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace olva::test {

class ScratchDirectory {
public:
    // Throws std::runtime_error when no directory can be made.
    explicit ScratchDirectory(std::string_view purpose);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

    // Writes a file of the directory (name may lead through subdirectories that exist).
    void write(std::string_view name, const std::string& content) const;
    void write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
    // The names of the directory's entries, sorted.
    std::vector<std::string> fileNames() const;

private:
    std::filesystem::path path_;
};

}  // namespace olva::test
