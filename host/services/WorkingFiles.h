#pragma once
// Names of files in the working directory. Forms name files bare ("ovxIcons.db", "file_db"):
// a name never holds a path separator or "..", so that it cannot reach beyond the directory.
// Names are found without regard to letter case, as the forms were written for a host whose
// files were so named; an exact match wins over one in other letter case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The longest name a file can have, in bytes.
inline constexpr std::size_t longestFileName = 255;

// True for a non-empty name without "/", "\", "..", a NUL or a drive colon, no longer than
// longestFileName.
bool isPlainFileName(std::string_view name);

// The existing regular file of directory called name in any letter case; nothing when the
// name is not plain or there is no such file.
std::optional<std::filesystem::path> findWorkingFile(const std::filesystem::path& directory, std::string_view name);

// The file a table name stands for. A name with an extension is the file of that name. A name
// without one ("file_db") means the file with ".DB" appended: an existing one in any letter
// case, otherwise the upper-cased name ("FILE_DB.DB"), the spelling the forms' table frames
// use. Nothing when the name is not plain.
std::optional<std::filesystem::path> tableFileFor(const std::filesystem::path& directory, std::string_view tableName);
// The file name a table name stands for as written: the name itself when it has an extension,
// else the name with ".DB" appended. tableFileFor takes the file of exactly this name when it
// exists. Nothing when the name is not plain.
std::optional<std::string> tableFileNameFor(std::string_view tableName);

}  // namespace host
