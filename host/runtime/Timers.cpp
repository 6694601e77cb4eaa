/*
 * Keeps the order in which the timers set on objects run. The settings live in the objects
 * themselves; armed_ holds weak references that keep no object alive, and nextDue and firstDue
 * sweep out stale ones before they read the list. takeDue moves the chosen setting on before it
 * hands the object back, while passOverUnseenRuns shifts the due time that a later takeDue will
 * see.
 */
#include "host/runtime/Timers.h"

#include <algorithm>

#include "host/runtime/objects/ObjectAccess.h"

namespace host {

void Timers::arm(Object& object, std::int64_t interval, bool repeat, std::int64_t now) {
    interval = std::max<std::int64_t>(interval, 1);
    object.timer() = TimerSetting{interval, repeat, now + interval, ++armings_};
    // disarm leaves the entry in the list until the next sweep, so an object armed again may still
    // be listed.
    bool listed = std::any_of(armed_.begin(), armed_.end(),
                              [&object](const std::weak_ptr<Object>& entry) { return entry.lock().get() == &object; });
    if (!listed) armed_.push_back(object.weak_from_this());
}

void Timers::disarm(Object& object) { object.timer().reset(); }

void Timers::forgetGone() {
    std::erase_if(armed_, [](const std::weak_ptr<Object>& entry) {
        std::shared_ptr<Object> object = entry.lock();
        return object == nullptr || !object->timer() || !isReachable(*object);
    });
}

std::optional<std::int64_t> Timers::nextDue() {
    forgetGone();
    std::optional<std::int64_t> earliest;
    for (const auto& entry : armed_) {
        // The sweep above dropped entries without an object or a setting, so neither dereference
        // meets null.
        std::int64_t due = entry.lock()->timer()->due;
        if (!earliest || due < *earliest) earliest = due;
    }
    return earliest;
}

Object* Timers::firstDue(std::int64_t now) {
    forgetGone();
    Object* first = nullptr;
    for (const auto& entry : armed_) {
        Object* object = entry.lock().get();
        const TimerSetting& setting = *object->timer();
        if (setting.due > now) continue;
        if (first == nullptr || setting.due < first->timer()->due ||
            (setting.due == first->timer()->due && setting.armedAt < first->timer()->armedAt))
            first = object;
    }
    return first;
}

std::optional<std::int64_t> Timers::passOverUnseenRuns(std::int64_t now, std::int64_t until,
                                                       const std::function<bool(const Object&)>& onlyShowsTime) {
    Object* first = firstDue(now);
    if (first == nullptr) return std::nullopt;
    TimerSetting& setting = *first->timer();
    if (!setting.repeat || setting.runsKeepingPeriod < runsThatSettle || !onlyShowsTime(*first)) return std::nullopt;
    // Every other timer runs where it would have run, after the runs before it.
    std::int64_t lastSeen = until;
    for (const auto& entry : armed_) {
        Object* object = entry.lock().get();
        if (object != first) lastSeen = std::min(lastSeen, object->timer()->due - 1);
    }
    // At least one whole period must fit. With due 100, interval 30 and lastSeen 179, two periods
    // fit and due becomes 160.
    if (lastSeen < setting.due + setting.interval) return std::nullopt;
    setting.due += (lastSeen - setting.due) / setting.interval * setting.interval;
    return setting.due;
}

Object* Timers::takeDue(std::int64_t now) {
    Object* first = firstDue(now);
    if (first == nullptr) return nullptr;
    TimerSetting& setting = *first->timer();
    if (!setting.repeat) {
        first->timer().reset();
        return first;
    }
    // Counting from the old due time avoids drift: due 100, interval 30 gives 130 at now 110, but
    // 230 at now 200.
    setting.due += setting.interval;
    // A timer that fell behind (the thread was held) runs once and resumes from now.
    if (setting.due <= now) setting.due = now + setting.interval;
    // The new number puts this timer behind others already waiting for the same due time.
    setting.armedAt = ++armings_;
    return first;
}

}  // namespace host
