/*
 * Turns each notice from the host into one text line and appends it to a shared list, in the order
 * of the calls. Focus moves and closed forms are kept only if the test asked for them; take
 * empties the list, while linesStartingWith copies from it.
 */
#include "support/RecordingObserver.h"

namespace olva::test {

void RecordingObserver::statusChanged(std::string_view text) {
    // An empty text gives the bare word, without a trailing blank.
    lines.push_back(text.empty() ? std::string("status") : "status " + std::string(text));
}

void RecordingObserver::infoBox(std::string_view title, std::string_view text) {
    lines.push_back("info " + std::string(title) + " | " + std::string(text));
}

void RecordingObserver::beeped() { lines.emplace_back("beep"); }

void RecordingObserver::slept(std::int64_t milliseconds) { lines.push_back("sleep " + std::to_string(milliseconds)); }

void RecordingObserver::focusMoved(host::FormInstance&, std::string_view objectName) {
    if (also_.focusMoves) lines.push_back("focus " + std::string(objectName));
}

void RecordingObserver::formClosed(std::string_view title, std::uint16_t) {
    if (also_.closedForms) lines.push_back("close " + std::string(title));
}

void RecordingObserver::journal(std::string_view line) { lines.emplace_back(line); }

std::vector<std::string> RecordingObserver::take() {
    std::vector<std::string> taken;
    // The swap leaves the list empty for the next call and copies no lines.
    taken.swap(lines);
    return taken;
}

std::vector<std::string> RecordingObserver::linesStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& line : lines)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

}  // namespace olva::test
