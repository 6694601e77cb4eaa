#pragma once
// The transcript of a session: every script line echoed, then what the host showed, one line
// each, in the order in which it happened. Paint and operate lines come from the journal as
// the library and the form glue write them; the others are made here from what the host
// reports. An information box is closed at once.

#include <cstdint>
#include <ostream>
#include <string_view>

#include "host/runtime/Observer.h"

namespace host::play {

class Transcript final : public Observer {
public:
    explicit Transcript(std::ostream& output) : output_(output) {}

    void echo(std::string_view scriptLine);
    void error(std::string_view text);
    void write(std::string_view line);
    // Nothing more is written: what the host does while a session winds up is no script's.
    void fallSilent() { silent_ = true; }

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
    std::ostream& output_;
    bool silent_ = false;
};

}  // namespace host::play
