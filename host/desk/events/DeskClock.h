#pragma once
// The desk's time. The forms see time move on in steps, as a scripted session's virtual clock
// does: the event thread sets it before each step (to the real time, or to the time a timer
// fell due) and it stands still while the step runs. So every timer runs at the very time it
// was due, and a session the desk records replays on a virtual clock with the same times.
// While a recording leaves out an idle stretch, the clock falls behind the real time by that
// much (skip).

#include <cstdint>

#include "host/runtime/Clock.h"

namespace host::desk {

class DeskClock final : public VirtualClock {
public:
    // On the real time, or on the time of source (tests drive a desk on a virtual one), which
    // must outlive the clock.
    explicit DeskClock(Clock* source = nullptr);

    // The real time less what was skipped: where the clock goes at the next step.
    std::int64_t realNow();
    // Takes milliseconds out of the time still to come: an idle stretch a recording leaves out.
    // A negative amount puts the clock ahead of the real time by that much.
    void skip(std::int64_t milliseconds) { skipped_ += milliseconds; }
    // Skips nothing more: the clock catches up with the real time at the next step.
    void rejoinRealTime() { skipped_ = 0; }
    // A pause of a form's method really passes (the person sees its frames) and moves the
    // clock on by as much.
    void sleep(std::int64_t milliseconds) override;

private:
    RealClock realTime_;
    Clock& real_;
    std::int64_t skipped_ = 0;
};

}  // namespace host::desk
