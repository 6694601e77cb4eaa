#pragma once
// The two editions of a form module (FormEdition.cpp): put one in place of a module file as a
// build puts a new file in place of the old one.

#include <filesystem>
#include <string>

namespace olva::test {

inline std::filesystem::path editionFile(const std::string& edition) {
    return std::filesystem::path(OLVA_TEST_BUILD_DIR) / "tests/support/editions" / ("form_edition_" + edition + ".so");
}

// edition: "first" or "second", or "first_pinned" or "second_pinned" for the edition with a
// unique symbol, which the dynamic loader never unloads.
inline void putEdition(const std::string& edition, const std::filesystem::path& moduleFile) {
    const std::filesystem::path built = editionFile(edition);
    std::filesystem::create_directories(moduleFile.parent_path());
    const std::filesystem::path fresh = moduleFile.string() + ".new";
    std::filesystem::copy_file(built, fresh, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(fresh, moduleFile);
}

}  // namespace olva::test
