#pragma once
// The timers set on objects. Each object holds at most one setting (Object::timer); this
// list remembers which objects hold one. Timers run in order of due time, and timers due at
// the same time in the order they were armed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace host {

class Object;

class Timers {
public:
    // Sets the object's timer, replacing an earlier setting. Intervals below 1 ms count as
    // 1 ms, so that a repeating timer cannot hold the event thread for ever.
    void arm(Object& object, std::int64_t interval, bool repeat, std::int64_t now);
    void disarm(Object& object);

    // The object whose timer is due first by now, with its setting moved on (re-armed or
    // cleared) as running it requires; nullptr when none is due.
    Object* takeDue(std::int64_t now);
    std::optional<std::int64_t> nextDue();

    // When the timer that runs next by now repeats, has settled on its period (kept it over
    // the last runsThatSettle runs) and onlyShowsTime says that a run of it leaves behind what
    // the time alone decides, the runs of it that fall due before any other timer and by until
    // are passed over but the last: its due time moves on to that run's, which is returned.
    // Nothing when no run is passed over.
    static constexpr int runsThatSettle = 2;
    std::optional<std::int64_t> passOverUnseenRuns(std::int64_t now, std::int64_t until,
                                                   const std::function<bool(const Object&)>& onlyShowsTime);

private:
    void forgetGone();
    Object* firstDue(std::int64_t now);

    std::vector<std::weak_ptr<Object>> armed_;
    std::uint64_t armings_ = 0;
};

}  // namespace host
