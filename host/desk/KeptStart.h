#pragma once
// What a desk keeps in its data directory for its next start there: its token and its port,
// so that a desk started again on the same directory answers the address of the page that was
// open, and the page reconnects by itself; and the windows as they were left (DeskLayout.h).
// The token's file is for its owner's eyes alone.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host::desk {

// The token kept in directory (the file .desk-token). A new one is made and kept when makeNew,
// when there is none, or when the file is not a file that only its owner can read holding a
// token. A token is returned even when it cannot be kept; warning then says why (and says so
// when a token was replaced because others could read it). The token itself is never in warning.
std::string keptAccessToken(const std::filesystem::path& directory, bool makeNew, std::string& warning);

// The port of the last start in directory (the file .desk-port), if any.
std::optional<int> keptPort(const std::filesystem::path& directory);
// Keeps port for the next start; false with error saying why when it cannot be written.
bool keepPort(const std::filesystem::path& directory, int port, std::string& error);

// The whole of a file the desk keeps (a regular file of the person's own, a link never
// followed) of at most longest bytes; nothing when there is no such file.
std::optional<std::string> readKeptFile(const std::filesystem::path& file, std::size_t longest);
// Writes text (a line break added at its end) as the whole of file, which only its owner may
// read, leaving the file as it was when it cannot; false with error saying why.
bool writeKeptFile(const std::filesystem::path& file, const std::string& text, std::string& error);

// Whether a file of the data directory is one of these, the desk's own and none of the
// person's data.
bool isKeptForTheNextStart(std::string_view fileName);

}  // namespace host::desk
