#include "host/play/ScriptReader.h"

#include <sstream>
#include <utility>

namespace host::play {

namespace {

bool isBlank(char character) { return character == ' ' || character == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<ScriptLine> readScriptLine(int number, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#' || trimmed(line).empty()) return std::nullopt;

    ScriptLine script;
    script.number = number;
    script.text = std::string(line);

    std::string_view rest = line;
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    std::size_t wordEnd = 0;
    while (wordEnd < rest.size() && !isBlank(rest[wordEnd])) ++wordEnd;
    script.command = std::string(rest.substr(0, wordEnd));
    rest.remove_prefix(wordEnd);
    // `type` types the rest of the line as written, blanks included; one blank separates it.
    script.rawArgument = std::string(rest.empty() ? rest : rest.substr(1));
    script.argument = std::string(trimmed(rest));
    return script;
}

std::vector<ScriptLine> readScript(std::istream& input) {
    // Read whole, in blocks rather than a character at a time, and then cut into lines: a
    // script is small beside the memory at hand.
    std::ostringstream whole;
    whole << input.rdbuf();
    const std::string text = std::move(whole).str();
    std::vector<ScriptLine> lines;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++number;
        if (auto script = readScriptLine(number, std::string_view(text).substr(start, end - start)))
            lines.push_back(std::move(*script));
        start = end + 1;
    }
    return lines;
}

}  // namespace host::play
