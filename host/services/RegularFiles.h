#pragma once
// Reading the files that people and forms hand the host (descriptions, pictures): only regular
// files are read, never a folder, a device or a FIFO (opening one could block or never end),
// and never more than the caller allows.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// What a file of that type is, for messages: "a folder", "a FIFO", "a character device", ...
std::string fileTypeName(std::filesystem::file_type type);

// The content of the regular file at path (links followed), at most largestBytes of it; nothing
// with fault saying why ("is a folder, not a file", "cannot be read: ...", "holds more than ...")
// otherwise.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uintmax_t largestBytes,
                                           std::string& fault);

// The same, the content handed to piece as it is read, in pieces of at most 64 KiB, so that a
// large file need not be held whole. piece returns false to stop (false is then returned, with
// fault left as piece set it). Some pieces may have been handed over before a fault.
bool readRegularFileInPieces(const std::filesystem::path& path, std::uintmax_t largestBytes,
                             const std::function<bool(std::string_view)>& piece, std::string& fault);

}  // namespace host
