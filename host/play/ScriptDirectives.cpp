/*
 * Parses the `#! NAME VALUE` lines of a script into a ScriptDirectives, and writes such lines. The
 * stream reader hands lines that begin with the marker to the single-line parser and passes over
 * the others. Both directions share one marker, so directiveLine writes the form the parser
 * splits.
 */
#include "host/play/ScriptDirectives.h"

#include "host/play/WholeNumber.h"

namespace host::play {

namespace {

constexpr std::string_view marker = "#! ";

}  // namespace

bool readScriptDirective(std::string_view line, ScriptDirectives& directives, std::string& error) {
    if (!line.starts_with(marker)) {
        error = "not a directive: " + std::string(line);
        return false;
    }
    const std::string_view rest = line.substr(marker.size());
    // Only the first blank splits, so a value may hold blanks itself: `#! data my folder` gives
    // "my folder". With no blank after the name the value is empty.
    const auto blank = rest.find(' ');
    const std::string_view name = rest.substr(0, blank);
    const std::string value(blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1));
    if (name == "now") {
        directives.now = value;
    } else if (name == "data" && !value.empty()) {
        directives.data = value;
    } else if (name == "forms" && !value.empty()) {
        // Repeated lines add up here, in order; for the other names a later line replaces the
        // earlier value.
        directives.forms.push_back(value);
    } else if (name == "windows" && wholeNumber<std::uint16_t>(value)) {
        directives.firstWindowHandle = wholeNumber<std::uint16_t>(value);
    } else {
        error = "cannot read the directive: " + std::string(line);
        return false;
    }
    return true;
}

ScriptDirectives readScriptDirectives(std::istream& input, std::string& error) {
    ScriptDirectives directives;
    std::string line;
    while (std::getline(input, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with(marker) && !readScriptDirective(line, directives, error)) break;
    }
    return directives;
}

std::string directiveLine(std::string_view name, std::string_view value) {
    return std::string(marker) + std::string(name) + " " + std::string(value);
}

}  // namespace host::play
