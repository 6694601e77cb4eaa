#pragma once
// Reading a session script: one command a line, comments and blank lines skipped.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::play {

struct ScriptLine {
    int number = 0;         // from 1, counting every line of the script
    std::string text;       // the line as written (without its line end), echoed in the transcript
    std::string command;    // the first word
    std::string argument;   // what follows the command word and the blanks after it
    std::string rawArgument;  // what follows the command word and exactly one blank (for `type`)
};

// The command of one line, or nothing for a comment (first character "#") or a blank line.
std::optional<ScriptLine> readScriptLine(int number, std::string_view line);

// Every command of a script; a "\r" before a line end is dropped.
std::vector<ScriptLine> readScript(std::istream& input);

}  // namespace host::play
