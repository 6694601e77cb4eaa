#include "host/play/Transcript.h"

#include <string>

#include "host/runtime/FormInstance.h"

namespace host::play {

namespace {

std::string joined(std::string_view word, std::string_view rest) {
    return std::string(word) + " " + std::string(rest);
}

}  // namespace

void Transcript::write(std::string_view line) {
    if (silent_) return;
    output_ << line << '\n';
    output_.flush();
}

void Transcript::echo(std::string_view scriptLine) { write(joined(">", scriptLine)); }

void Transcript::error(std::string_view text) { write(joined("error", text)); }

void Transcript::statusChanged(std::string_view text) { write(text.empty() ? "status" : joined("status", text)); }

void Transcript::infoBox(std::string_view title, std::string_view text) {
    write("info " + std::string(title) + " | " + std::string(text));
}

void Transcript::beeped() { write("beep"); }

void Transcript::slept(std::int64_t milliseconds) { write(joined("sleep", std::to_string(milliseconds))); }

void Transcript::focusMoved(FormInstance&, std::string_view objectName) { write(joined("focus", objectName)); }

void Transcript::arrivalRefused(FormInstance&, std::string_view objectName) { write(joined("refused", objectName)); }

void Transcript::formOpened(FormInstance& form) {
    write("open " + std::string(form.title()) + " " + std::to_string(form.windowHandle()));
}

void Transcript::formClosed(std::string_view title, std::uint16_t) { write(joined("close", title)); }

void Transcript::journal(std::string_view line) { write(line); }

}  // namespace host::play
