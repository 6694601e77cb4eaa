/*
 * Resolves the names forms use into paths inside one directory. Each lookup first refuses a name
 * that is not plain, then tries the exact spelling and only then scans the directory without
 * regard to letter case. A table name gets its extension before that search, and a path is still
 * returned when no such file exists yet.
 */
#include "host/services/WorkingFiles.h"

#include <system_error>

#include "host/api/Text.h"

namespace host {

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name.size() > longestFileName) return false;
    // The length 4 is given because a plain literal would end at its NUL, which would then not be
    // searched for.
    if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> findWorkingFile(const std::filesystem::path& directory, std::string_view name) {
    if (!isPlainFileName(name)) return std::nullopt;
    std::error_code error;
    const auto exact = directory / std::filesystem::path(std::string(name));
    if (std::filesystem::is_regular_file(exact, error)) return exact;

    // Stepped with an error code: a folder that fails half-way ends the search, not the program.
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        // A separate error code, so that an entry that cannot be examined is passed over without
        // ending the loop, which stops on error.
        std::error_code ignored;
        if (equalsNoCase(entry->path().filename().string(), name) && entry->is_regular_file(ignored))
            return entry->path();
    }
    return std::nullopt;
}

std::optional<std::string> tableFileNameFor(std::string_view tableName) {
    if (!isPlainFileName(tableName)) return std::nullopt;
    const bool hasExtension = tableName.find('.') != std::string_view::npos;
    return hasExtension ? std::string(tableName) : std::string(tableName) + ".DB";
}

std::optional<std::filesystem::path> tableFileFor(const std::filesystem::path& directory, std::string_view tableName) {
    const std::optional<std::string> fileName = tableFileNameFor(tableName);
    if (!fileName) return std::nullopt;
    if (auto existing = findWorkingFile(directory, *fileName)) return existing;
    const bool hasExtension = tableName.find('.') != std::string_view::npos;
    return directory / (hasExtension ? *fileName : upper(*fileName));
}

}  // namespace host
