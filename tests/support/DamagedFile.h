#pragma once
// Files damaged as a disk fault or a copy cut short leaves them.

#include <filesystem>

namespace olva::test {

// Overwrites the last page of an SQLite file with bytes that are no page: the file still opens
// and its first rows read, the scan of its table fails where it reaches that page. The table
// must fill more than a few pages for that (a few hundred rows).
void damageTheLastPage(const std::filesystem::path& databaseFile);

}  // namespace olva::test
