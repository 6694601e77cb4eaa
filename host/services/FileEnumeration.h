#pragma once
// The host's file enumeration: a listing of the files of a directory written into a table.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/Value.h"
#include "host/services/Durability.h"

namespace host {

struct ListedFile {
    std::string name;
    std::int64_t size = 0;
    std::string modified;  // local time "YYYY-MM-DD HH:MM:SS"
};

// The columns a listing row fills; a table may hold fewer of them, but always Name.
inline constexpr std::string_view listingColumns[] = {"Name", "Size", "Modified"};

// The regular files of directory whose names match pattern, sorted by name without regard to
// letter case; nothing, with the reason in error, for a pattern with a path separator or "..",
// or a directory that cannot be read.
std::optional<std::vector<ListedFile>> listFiles(const std::filesystem::path& directory, std::string_view pattern,
                                                 std::string& error);
// The value of a listing column (Name, Size or Modified, without regard to letter case).
Value listedValue(const ListedFile& file, std::string_view column);

// Whether name matches pattern: "*" any text (the empty text too), "?" any one character,
// every other character itself without regard to letter case.
bool matchesFilePattern(std::string_view pattern, std::string_view name);

// Adds one row per regular file of directory (subdirectories are left out) whose name matches
// pattern, sorted by name without regard to letter case, to the table of tableFile: the
// file's first table, or a new table (Name TEXT, Size INTEGER, Modified TEXT) named after the
// file when the file is missing or holds none. The rows are added in one transaction: all or
// none. Returns the number of rows added, or -1 with the reason in error: a pattern with a path
// separator or "..", a directory that cannot be read, a table without a Name column, or a
// table file that cannot be written. Modified is the local time "YYYY-MM-DD HH:MM:SS". The
// rows have gone as far as durability says when it returns (Durability.h).
//
// The host names the table file with tableFileFor (WorkingFiles.h): "file_db" is FILE_DB.DB.
int enumerateFiles(const std::filesystem::path& directory, std::string_view pattern,
                   const std::filesystem::path& tableFile, std::string* error = nullptr,
                   Durability durability = Durability::onDisk);

}  // namespace host
