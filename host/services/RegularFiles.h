#pragma once
// Reading the files that people and forms hand the host (descriptions, pictures): only regular
// files are read, never a folder, a device or a FIFO (opening one could block or never end),
// and never more than the caller allows.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace host {

// What a file of that type is, for messages: "a folder", "a FIFO", "a character device", ...
std::string fileTypeName(std::filesystem::file_type type);

// The content of the regular file at path (links followed), at most largestBytes of it; nothing
// with fault saying why ("is a folder, not a file", "cannot be read: ...", "holds more than ...")
// otherwise.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uintmax_t largestBytes,
                                           std::string& fault);

}  // namespace host
