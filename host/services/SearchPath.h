#pragma once
// Folders searched in order for a file: where the host finds form descriptions and modules.
// A person's own folders come before the installed ones, so that a form of their own is
// found first.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class SearchPath {
public:
    SearchPath() = default;
    // One folder; a lone folder reads as a search path wherever one is asked for.
    SearchPath(std::filesystem::path folder) { append(std::move(folder)); }  // NOLINT: implicit on purpose
    explicit SearchPath(std::vector<std::filesystem::path> folders);

    // Folders separated by ":" as in PATH; empty parts are left out.
    static SearchPath fromList(std::string_view list);

    void append(std::filesystem::path folder);
    void append(const SearchPath& later);

    const std::vector<std::filesystem::path>& folders() const { return folders_; }
    bool isEmpty() const { return folders_.empty(); }

    // The regular file called name in the first folder that has one, an exact match in a folder
    // before one in other letter case; nothing when no folder has it or the name is not plain.
    std::optional<std::filesystem::path> find(std::string_view name) const;

    // The folders joined by ":", for messages.
    std::string text() const;

private:
    std::vector<std::filesystem::path> folders_;
};

}  // namespace host
