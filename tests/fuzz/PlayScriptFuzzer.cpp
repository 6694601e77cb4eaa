// Session scripts are text a person writes: any bytes at all. Each input is read as a script,
// and a short session of it runs on the built forms, on a fresh copy of the demonstration data,
// as `olva play` runs one. The session is bounded so that each input stays quick: its first
// commands only, and one form (the first `open`; later ones are left out).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/play/PlaySession.h"
#include "host/play/ScriptReader.h"
#include "host/runtime/Settings.h"

namespace {

constexpr std::size_t longestSession = 40;

struct SessionScene {
    olva::test::ScratchDirectory folder{"fuzz-play"};
    std::filesystem::path work = folder / "work";

    SessionScene() { olva::fuzz::keepModulesLoaded(); }
};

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SessionScene scene;
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    const auto script = host::play::readScript(text);
    for (const host::play::ScriptLine& line : script)
        olva::fuzz::require(!line.command.empty() && line.number >= 1, "a script line has a command and a number");

    olva::fuzz::copyFolder(olva::fuzz::demoData, scene.work);
    std::ostringstream transcript;
    host::play::PlaySession session(host::Settings::installed(scene.work), host::localMilliseconds(1994, 5, 18, 10, 20, 30),
                                    transcript);
    session.run(boundedSession(script));
    return 0;
}
