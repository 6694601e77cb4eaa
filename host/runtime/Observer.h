#pragma once
// What a host shows to the person in front of it. The desk draws these on its page, a scripted
// session writes them into its transcript; the default does nothing.

#include <cstdint>
#include <string_view>

namespace host {

class FormInstance;

class Observer {
public:
    virtual ~Observer() = default;
    virtual void statusChanged(std::string_view /*text*/) {}
    // Returns when the person has closed the box; the event thread waits meanwhile.
    virtual void infoBox(std::string_view /*title*/, std::string_view /*text*/) {}
    virtual void beeped() {}
    virtual void slept(std::int64_t /*milliseconds*/) {}
    virtual void focusMoved(FormInstance& /*form*/, std::string_view /*objectName*/) {}
    virtual void arrivalRefused(FormInstance& /*form*/, std::string_view /*objectName*/) {}
    virtual void formOpened(FormInstance& /*form*/) {}
    virtual void formClosed(std::string_view /*title*/, std::uint16_t /*windowHandle*/) {}
    virtual void journal(std::string_view /*line*/) {}
    // False when journal lines are thrown away: the host then tells its callers not to build them.
    virtual bool wantsJournal() const { return true; }
    // Objects of the form changed and screen updates are not held: a new frame is due.
    virtual void screenChanged(FormInstance& /*form*/) {}
};

}  // namespace host
