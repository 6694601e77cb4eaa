#pragma once
// Time as a service: the desk runs on real time, scripted sessions and tests on a virtual
// clock where sleeping advances time at once.

#include <cstdint>

namespace host {

class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time in milliseconds since 1970-01-01 00:00 (no time zone applied).
    virtual std::int64_t now() = 0;
    virtual void sleep(std::int64_t milliseconds) = 0;
    virtual bool isVirtual() const = 0;
};

class VirtualClock : public Clock {
public:
    explicit VirtualClock(std::int64_t start) : now_(start) {}
    std::int64_t now() override { return now_; }
    void sleep(std::int64_t milliseconds) override { advance(milliseconds); }
    bool isVirtual() const override { return true; }
    void advance(std::int64_t milliseconds) { now_ += milliseconds > 0 ? milliseconds : 0; }
    void set(std::int64_t time) { now_ = time; }

private:
    std::int64_t now_;
};

class RealClock final : public Clock {
public:
    std::int64_t now() override;  // local time of the machine
    void sleep(std::int64_t milliseconds) override;
    bool isVirtual() const override { return false; }
};

// Milliseconds since the epoch for a local date and time.
std::int64_t localMilliseconds(int year, int month, int day, int hour, int minute, int second);

}  // namespace host
