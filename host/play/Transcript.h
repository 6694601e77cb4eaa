#pragma once
// The transcript of a session: every script line echoed, then what the host showed, one line
// each, in the order in which it happened. Paint and operate lines come from the journal as
// the library and the form glue write them; the others are made here from what the host
// reports. An information box is closed at once.
//
// Lines are gathered and written out in large pieces: when the text gathered grows large, when
// the script has run, and when the session ends.

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "host/runtime/Observer.h"

namespace host::play {

class Transcript final : public Observer {
public:
    explicit Transcript(std::ostream& output) : output_(output) { pending_.reserve(flushAt + 4096); }
    ~Transcript() override { flush(); }

    void echo(std::string_view scriptLine);
    void error(std::string_view text);
    void write(std::string_view line);
    // Writes out the lines gathered so far.
    void flush();
    // Nothing more is written: what the host does while a session winds up is no script's.
    void fallSilent() {
        flush();
        silent_ = true;
    }

    void statusChanged(std::string_view text) override;
    void infoBox(std::string_view title, std::string_view text) override;
    void beeped() override;
    void slept(std::int64_t milliseconds) override;
    void focusMoved(FormInstance& form, std::string_view objectName) override;
    void arrivalRefused(FormInstance& form, std::string_view objectName) override;
    void formOpened(FormInstance& form) override;
    void formClosed(std::string_view title, std::uint16_t windowHandle) override;
    void journal(std::string_view line) override;

private:
    static constexpr std::size_t flushAt = 64 * 1024;
    // One line made of its parts.
    void writeParts(std::initializer_list<std::string_view> parts);

    std::ostream& output_;
    std::string pending_;
    bool silent_ = false;
};

}  // namespace host::play
