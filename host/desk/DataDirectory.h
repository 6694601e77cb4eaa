#pragma once
// The person's data directory: the tables and files their forms work on. It starts as a copy
// of the demonstration data and is kept from one start of the desk to the next, so that what
// they typed into the notebook is there again.

#include <filesystem>
#include <optional>
#include <string>

namespace host::desk {

// ${XDG_DATA_HOME:-~/.local/share}/olva/desk; nothing when neither XDG_DATA_HOME nor HOME is set.
std::optional<std::filesystem::path> defaultDataDirectory();

// Makes directory ready: a directory that does not exist yet, or holds none of the person's
// data (it is empty, or holds only what the desk keeps for its next start, which stays),
// becomes a copy of the demonstration data in demoData; one that holds data is used as it is. The copy is
// made beside the directory and moved into place whole, so a failed first start leaves no
// half-filled directory behind. False with error saying why when it cannot be done.
bool prepareDataDirectory(const std::filesystem::path& directory, const std::filesystem::path& demoData,
                          std::string& error);

}  // namespace host::desk
