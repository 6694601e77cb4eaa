/*
 * Runs script lines in a play session over its own copy of the demonstration data and hands back
 * the rules found broken after each line. Construction copies the data, reads the fixed start time
 * and starts the session with both; a failed copy or an unreadable time throws. firstBrokenRule
 * drives a new session through a whole script and stops at the first line that leaves a rule
 * broken.
 */
#include "tests/monkey/MonkeySession.h"

#include <stdexcept>

#include "host/play/ScriptReader.h"
#include "host/play/StartTime.h"
#include "host/runtime/modules/Settings.h"

namespace monkey {

namespace {

host::play::SessionDirectory freshDemonstrationData() {
    std::string error;
    auto directory = host::play::SessionDirectory::copyOf(host::Settings::home() / "share/olva/demo", error);
    if (!directory.isValid()) throw std::runtime_error("no session directory: " + error);
    return directory;
}

std::int64_t startTime() {
    const auto start = host::play::readStartTime(sessionStart);
    if (!start) throw std::logic_error("the session start does not read");
    return *start;
}

}  // namespace

// directory_ and discarded_ are declared before session_ and so are built first: the path and the
// stream exist by the time the session is given them.
MonkeySession::MonkeySession()
    : directory_(freshDemonstrationData()),
      session_(std::make_unique<host::play::PlaySession>(host::Settings::installed(directory_.path()), startTime(),
                                                         discarded_)) {}

// The session ends, closing its forms, before its directory goes.
MonkeySession::~MonkeySession() { session_.reset(); }

// A line the reader makes nothing of still takes a number, and the rules are still checked after
// it.
std::vector<BrokenRule> MonkeySession::run(const std::string& line) {
    if (auto scriptLine = host::play::readScriptLine(++lineNumber_, line)) session_->runLine(*scriptLine);
    return rules_.check(session_->runtime());
}

std::optional<BrokenRule> firstBrokenRule(const std::vector<std::string>& script) {
    MonkeySession session;
    for (const std::string& line : script) {
        std::vector<BrokenRule> broken = session.run(line);
        if (!broken.empty()) return broken.front();
    }
    return std::nullopt;
}

}  // namespace monkey
