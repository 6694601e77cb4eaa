#pragma once
// Reading a session script: one command a line, comments and blank lines skipped, read one line
// at a time so that a script from a pipe runs as its lines arrive and a long script takes no
// more memory than a short one.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/play/ScriptDirectives.h"

namespace host::play {

struct ScriptLine {
    int number = 0;         // from 1, counting every line of the script
    std::string text;       // the line as written (without its line end), echoed in the transcript
    std::string command;    // the first word
    std::string argument;   // what follows the command word and the blanks after it
    std::string rawArgument;  // what follows the command word and exactly one blank (for `type`)
};

// What a directive met after the first command is to the session: a line it cannot carry out,
// since the directives say how the session starts.
inline constexpr std::string_view lateDirective = "#!";

// The command of one line, or nothing for a comment (first character "#") or a blank line.
std::optional<ScriptLine> readScriptLine(int number, std::string_view line);

// A script read line by line. A "\r" before a line end is dropped, and so is a UTF-8 byte order
// mark before the first line.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& input) : input_(input) {}

    // Reads the directives the script starts with, up to its first command; error names the
    // first that cannot be read.
    ScriptDirectives readDirectives(std::string& error);
    // The next command, or nullptr at the end of the script. The line stays valid until the next
    // call. A directive after the first command comes as a line whose command is lateDirective.
    const ScriptLine* next();
    // The input failed before its end (not merely ended).
    bool failed() const { return input_.bad(); }

private:
    // Reads the next line into text_; false at the end of the input.
    bool readLine();
    bool isCommand();

    std::istream& input_;
    std::string text_;
    ScriptLine line_;
    int number_ = 0;
    bool held_ = false;  // line_ holds a command readDirectives met and next() has not yet given
};

// Every command of a script.
std::vector<ScriptLine> readScript(std::istream& input);

}  // namespace host::play
