/*
 * Replaces the last page of a database file in place, keeping the file's length, and throws when
 * the file is too small or cannot be written.
 */
#include "support/DamagedFile.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace olva::test {

void damageTheLastPage(const std::filesystem::path& databaseFile) {
    constexpr std::uintmax_t pageSize = 4096;  // SQLite's default
    const std::uintmax_t size = std::filesystem::file_size(databaseFile);
    if (size < 4 * pageSize) throw std::runtime_error(databaseFile.string() + " holds too few pages to damage one");
    // Opening for reading as well keeps the content; binary output alone would empty the file.
    std::fstream file(databaseFile, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(size - pageSize));
    const std::string garbage(pageSize, '\xFF');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    if (!file) throw std::runtime_error("cannot damage " + databaseFile.string());
}

}  // namespace olva::test
