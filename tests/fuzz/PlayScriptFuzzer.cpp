// Session scripts are text a person writes: any bytes at all. Each input is read as a script,
// and a short session of it runs on the built forms, on a fresh copy of the demonstration data,
// as `olva play` runs one. The session is bounded so that each input stays quick: its first
// commands only, and one form (the first `open`; later ones are left out). The transcript keeps
// its contract: each line echoed as written, then only lines of the kinds a transcript has, and
// a line that fails says so in an `error` line of its own. Its directives are read as `olva
// play` reads them (a session starts only when they all read, its first form taking the window
// handle they name) and read the same when written back; the data they name is not followed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/play/PlaySession.h"
#include "host/play/ScriptDirectives.h"
#include "host/play/ScriptReader.h"
#include "host/runtime/modules/Settings.h"

namespace {

using olva::fuzz::require;

constexpr std::size_t longestSession = 40;

struct SessionScene {
    olva::test::ScratchDirectory folder{"fuzz-play"};
    std::filesystem::path work = folder / "work";

    SessionScene() { olva::fuzz::keepModulesLoaded(); }
};

// The first words of the lines a transcript holds beside the echoes; a `show text` line of the
// text begins with a bar.
constexpr std::string_view transcriptWords[] = {"open",  "close",   "paint",   "operate",  "status",  "info",
                                                "beep",  "sleep",   "focus",   "refused",  "error",   "item",
                                                "text",  "|",       "libfocus", "pressed", "default", "active",
                                                "line",  "scroll",  "edit"};

bool isTranscriptLine(std::string_view line) {
    const std::string_view word = line.substr(0, line.find(' '));
    return std::find(std::begin(transcriptWords), std::end(transcriptWords), word) != std::end(transcriptWords);
}

// The transcript's lines written since the last look.
std::vector<std::string> newLines(std::ostringstream& transcript) {
    std::vector<std::string> lines;
    std::istringstream written(transcript.str());
    for (std::string line; std::getline(written, line);) lines.push_back(line);
    transcript.str({});
    return lines;
}

void requireTranscriptOf(const host::play::ScriptLine& line, bool carriedOut, const std::vector<std::string>& lines) {
    require(!lines.empty() && lines.front() == "> " + line.text, "a script line is echoed first, as written");
    std::size_t errors = 0;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        require(isTranscriptLine(lines[index]), "a transcript line is of a kind the transcript has: " + lines[index]);
        if (lines[index].starts_with("error ")) ++errors;
    }
    require(errors == (carriedOut ? 0 : 1), "a line that fails says so in one error line, and only such a line");
}

std::vector<host::play::ScriptLine> boundedSession(const std::vector<host::play::ScriptLine>& script) {
    std::vector<host::play::ScriptLine> session;
    bool opened = false;
    for (const host::play::ScriptLine& line : script) {
        if (session.size() == longestSession) break;
        if (line.command == "open") {
            if (opened) continue;
            opened = true;
        }
        session.push_back(line);
    }
    return session;
}

}  // namespace

// A directive written back as a recording writes it reads as it was read.
template <typename Value>
void requireReadsBack(std::string_view name, const std::optional<Value>& value,
                      std::optional<Value> host::play::ScriptDirectives::*member) {
    if (!value) return;
    std::string written;
    if constexpr (std::is_same_v<Value, std::string>)
        written = *value;
    else
        written = std::to_string(*value);
    std::istringstream line(host::play::directiveLine(name, written));
    std::string error;
    const host::play::ScriptDirectives read = host::play::readScriptDirectives(line, error);
    require(error.empty() && read.*member == value, "a directive written back reads the same");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SessionScene scene;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream text(bytes);
    const auto script = host::play::readScript(text);
    for (const host::play::ScriptLine& line : script)
        require(!line.command.empty() && line.number >= 1, "a script line has a command and a number");
    std::istringstream directiveText(bytes);
    std::string directiveError;
    const host::play::ScriptDirectives directives = host::play::readScriptDirectives(directiveText, directiveError);
    if (!directiveError.empty()) return 0;  // `olva play` starts no session
    requireReadsBack("now", directives.now, &host::play::ScriptDirectives::now);
    requireReadsBack("data", directives.data, &host::play::ScriptDirectives::data);
    requireReadsBack("windows", directives.firstWindowHandle, &host::play::ScriptDirectives::firstWindowHandle);

    olva::fuzz::copyFolder(olva::fuzz::demoData, scene.work);
    std::ostringstream transcript;
    host::play::PlaySession session(host::Settings::installed(scene.work), host::localMilliseconds(1994, 5, 18, 10, 20, 30),
                                    transcript);
    if (directives.firstWindowHandle) session.runtime().setNextWindowHandle(*directives.firstWindowHandle);
    for (const host::play::ScriptLine& line : boundedSession(script)) {
        const bool carriedOut = session.runLine(line);
        session.flushTranscript();
        requireTranscriptOf(line, carriedOut, newLines(transcript));
    }
    return 0;
}
