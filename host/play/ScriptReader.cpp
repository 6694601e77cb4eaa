/*
 * Turns a script stream into commands, one at a time, reusing one text buffer and one ScriptLine.
 * Directives are read first: readDirectives stops at the first command and leaves it in line_, and
 * next() gives that one out before it reads on. A directive that next() meets itself is passed on
 * under the command lateDirective, which readScript drops.
 */
#include "host/play/ScriptReader.h"

namespace host::play {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view directiveMarker = "#! ";

bool isBlank(char character) { return character == ' ' || character == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits a line into the script line; false for a comment or a blank line. The strings of into
// are assigned, not made anew, so that reading line after line reuses their memory.
bool splitScriptLine(int number, std::string_view line, ScriptLine& into) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only a "#" in the very first column makes a comment; after a leading blank it is an ordinary
    // command word. Ruling out blank lines here ensures the command below is never empty.
    if (line.empty() || line.front() == '#' || trimmed(line).empty()) return false;

    into.number = number;
    into.text.assign(line);
    std::string_view rest = line;
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    std::size_t wordEnd = 0;
    while (wordEnd < rest.size() && !isBlank(rest[wordEnd])) ++wordEnd;
    into.command.assign(rest.substr(0, wordEnd));
    // The blanks after the word are still in rest: for `type  hi ` with two blanks it is "  hi ",
    // so rawArgument becomes " hi " and argument "hi".
    rest.remove_prefix(wordEnd);
    // `type` types the rest of the line as written, blanks included; one blank separates it.
    into.rawArgument.assign(rest.empty() ? rest : rest.substr(1));
    into.argument.assign(trimmed(rest));
    return true;
}

}  // namespace

std::optional<ScriptLine> readScriptLine(int number, std::string_view line) {
    ScriptLine script;
    if (!splitScriptLine(number, line, script)) return std::nullopt;
    return script;
}

bool ScriptReader::readLine() {
    if (!std::getline(input_, text_)) return false;
    // The count includes comments and blank lines. The mark has to go before the line is examined,
    // or a "#" opening the script would not be seen as its first character.
    if (++number_ == 1 && std::string_view(text_).starts_with(byteOrderMark)) text_.erase(0, byteOrderMark.size());
    if (!text_.empty() && text_.back() == '\r') text_.pop_back();
    return true;
}

bool ScriptReader::isCommand() { return splitScriptLine(number_, text_, line_); }

ScriptDirectives ScriptReader::readDirectives(std::string& error) {
    ScriptDirectives directives;
    // Testing held_ before reading keeps the line after the first command in the stream, and a
    // held command from being overwritten.
    while (!held_ && readLine()) {
        if (std::string_view(text_).starts_with(directiveMarker)) {
            if (!readScriptDirective(text_, directives, error)) return directives;
        } else {
            held_ = isCommand();
        }
    }
    return directives;
}

const ScriptLine* ScriptReader::next() {
    if (held_) {
        held_ = false;
        return &line_;
    }
    while (readLine()) {
        if (std::string_view(text_).starts_with(directiveMarker)) {
            // Filled in by hand, since splitScriptLine would skip the line as a comment. `#! data
            // demo` gives the argument "data demo".
            line_.number = number_;
            line_.text.assign(text_);
            line_.command.assign(lateDirective);
            line_.argument.assign(trimmed(std::string_view(text_).substr(directiveMarker.size())));
            line_.rawArgument.assign(line_.argument);
            return &line_;
        }
        if (isCommand()) return &line_;
    }
    return nullptr;
}

std::vector<ScriptLine> readScript(std::istream& input) {
    ScriptReader reader(input);
    std::vector<ScriptLine> lines;
    // Each line is copied because the next call overwrites the one pointed to.
    while (const ScriptLine* line = reader.next()) {
        if (line->command != lateDirective) lines.push_back(*line);
    }
    return lines;
}

}  // namespace host::play
