#pragma once
// Directives: comment lines of the form `#! NAME VALUE` that say how a script's session starts.
// A recording of the desk begins with them; to every other reader they are comments.
//
//   #! now 2026-12-22T07:41:05   the start of the virtual clock, as --now gives it
//   #! data demo                 the session's data: a fresh copy of the demonstration data,
//   #! data FOLDER               or of FOLDER (beside the script when relative)
//   #! windows 9105              the window handle of the first form the session opens
//   #! forms FOLDER              a folder of forms the session opens forms from (beside the
//                                script when relative); one line for each folder, in order

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::play {

struct ScriptDirectives {
    std::optional<std::string> now;
    std::optional<std::string> data;
    std::optional<std::uint16_t> firstWindowHandle;
    std::vector<std::string> forms;
};

inline constexpr std::string_view demonstrationData = "demo";

// Reads one directive line (`#! NAME VALUE`) into directives; false, with error naming the line,
// when it cannot be read (an unknown name, a handle that is no number).
bool readScriptDirective(std::string_view line, ScriptDirectives& directives, std::string& error);

// The directives of a whole text, wherever they stand; error names the first one that cannot be
// read, leaving the rest unread.
ScriptDirectives readScriptDirectives(std::istream& input, std::string& error);

std::string directiveLine(std::string_view name, std::string_view value);

}  // namespace host::play
