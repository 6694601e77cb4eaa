/*
 * Keeps an ordered list of distinct, non-empty folders and asks them in turn for a file, the first
 * hit winning; every way of adding folders ends in append.
 */
#include "host/services/SearchPath.h"

#include "host/services/WorkingFiles.h"

namespace host {

SearchPath::SearchPath(std::vector<std::filesystem::path> folders) {
    for (auto& folder : folders) append(std::move(folder));
}

// "/a::/b" gives "/a", then an empty part that append drops, then "/b"; with no colon left, substr
// takes the whole rest and the loop ends.
SearchPath SearchPath::fromList(std::string_view list) {
    SearchPath path;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        path.append(std::filesystem::path(std::string(list.substr(0, colon))));
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return path;
}

void SearchPath::append(std::filesystem::path folder) {
    if (folder.empty()) return;
    // Paths are compared as written, without looking at the disk; a repeated folder keeps its
    // earlier place.
    for (const auto& known : folders_)
        if (known == folder) return;
    folders_.push_back(std::move(folder));
}

void SearchPath::append(const SearchPath& later) {
    for (const auto& folder : later.folders_) append(folder);
}

std::optional<std::filesystem::path> SearchPath::find(std::string_view name) const {
    for (const auto& folder : folders_)
        if (auto file = findWorkingFile(folder, name)) return file;
    return std::nullopt;
}

std::string SearchPath::text() const {
    std::string joined;
    for (const auto& folder : folders_) {
        if (!joined.empty()) joined += ':';
        joined += folder.string();
    }
    return joined;
}

}  // namespace host
