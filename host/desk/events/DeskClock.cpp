/*
 * Steps a virtual clock along a source clock; a sleep waits on the source, then advances by the
 * same amount.
 */
#include "host/desk/events/DeskClock.h"

namespace host::desk {

DeskClock::DeskClock(Clock* source) : VirtualClock(0), real_(source != nullptr ? *source : realTime_) { set(real_.now()); }

std::int64_t DeskClock::realNow() { return real_.now() - skipped_; }

void DeskClock::sleep(std::int64_t milliseconds) {
    real_.sleep(milliseconds);
    advance(milliseconds);
}

}  // namespace host::desk
