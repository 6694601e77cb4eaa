/*
 * Makes a uniquely named directory on construction, writes and lists files in it, and removes it
 * with its content on destruction.
 */
#include "support/ScratchDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace olva::test {

ScratchDirectory::ScratchDirectory(std::string_view purpose) {
    // mkdtemp replaces the six X's in this very string, so the path is taken from it after the
    // call.
    std::string pattern = (std::filesystem::temp_directory_path() / ("olva-" + std::string(purpose) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // With an error code remove_all reports failures instead of throwing, as a destructor must not
    // throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write(std::string_view name, const std::string& content) const {
    std::ofstream(path_ / std::string(name), std::ios::binary) << content;
}

void ScratchDirectory::write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream file(path_ / std::string(name), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> ScratchDirectory::fileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    // The directory iterator gives entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace olva::test
