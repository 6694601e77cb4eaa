/*
 * Turns what the host reports into text lines gathered in one buffer. Each event method only puts
 * its leading word before its values, and writeParts joins the pieces, ends the line and decides
 * when the buffer goes to the stream.
 */
#include "host/play/Transcript.h"

#include <charconv>

#include "host/runtime/objects/FormInstance.h"

namespace host::play {

void Transcript::writeParts(std::initializer_list<std::string_view> parts) {
    // The one test for silence covers every kind of line. Lines gathered earlier are not lost,
    // since fallSilent flushes before it sets the flag.
    if (silent_) return;
    for (std::string_view part : parts) pending_.append(part);
    pending_.push_back('\n');
    // Tested after the newline is added, so a flush from here hands over whole lines only.
    if (pending_.size() >= flushAt) flush();
}

void Transcript::write(std::string_view line) { writeParts({line}); }

void Transcript::flush() {
    if (pending_.empty()) return;
    output_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    output_.flush();
    pending_.clear();
}

void Transcript::echo(std::string_view scriptLine) { writeParts({"> ", scriptLine}); }

void Transcript::error(std::string_view text) { writeParts({"error ", text}); }

void Transcript::statusChanged(std::string_view text) {
    // An empty status gives the bare word, without a trailing blank.
    if (text.empty())
        writeParts({"status"});
    else
        writeParts({"status ", text});
}

void Transcript::infoBox(std::string_view title, std::string_view text) { writeParts({"info ", title, " | ", text}); }

void Transcript::beeped() { writeParts({"beep"}); }

void Transcript::slept(std::int64_t milliseconds) {
    // Room for the longest 64-bit value, 20 characters with its minus sign. to_chars writes no
    // terminating zero, so the length comes from written.ptr.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, milliseconds);
    writeParts({"sleep ", std::string_view(digits, static_cast<std::size_t>(written.ptr - digits))});
}

void Transcript::focusMoved(FormInstance&, std::string_view objectName) { writeParts({"focus ", objectName}); }

void Transcript::arrivalRefused(FormInstance&, std::string_view objectName) { writeParts({"refused ", objectName}); }

void Transcript::formOpened(FormInstance& form) {
    char digits[8];
    const auto written = std::to_chars(digits, digits + sizeof digits, form.windowHandle());
    writeParts({"open ", form.title(), " ", std::string_view(digits, static_cast<std::size_t>(written.ptr - digits))});
}

void Transcript::formClosed(std::string_view title, std::uint16_t) { writeParts({"close ", title}); }

void Transcript::journal(std::string_view line) { writeParts({line}); }

}  // namespace host::play
