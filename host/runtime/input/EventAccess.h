/*
 * Gives host code static access to what an event carries, with no state of its own: every function
 * works on the event passed in. Plain values are set inline, while objects go through the
 * functions that also record a weak reference, so that target can answer null once its object is
 * gone.
 */
#pragma once
// The host's side of events: what the host fills in before a method runs and reads back after.

#include <memory>

#include "host/api/Events.h"
#include "host/runtime/objects/Object.h"

namespace host {

class EventAccess {
public:
    static Host* hostOf(const Event& event) { return event.host_; }
    static void setTarget(Event& event, Object* target);
    static Object* target(const Event& event);
    static void setRunning(Event& event, Object* running);
    static void setPreFilter(Event& event, bool preFilter) { event.preFilter_ = preFilter; }
    static bool defaultDone(const Event& event) { return event.defaultDone_; }
    // Goes one way: no function here clears the flag, so an event is meant for one delivery's
    // default.
    static void setDefaultDone(Event& event) { event.defaultDone_ = true; }

    static void setObjectHit(MouseEvent& event, Object* hit);
    static void setButtons(MouseEvent& event, bool leftDown, bool rightDown, bool shiftDown);
    static void setPoint(MouseEvent& event, Point point) { event.point_ = point; }

    static void setKey(KeyEvent& event, int vCharCode, std::string character, KeyModifiers modifiers);
    static void setActionId(ActionEvent& event, int id) { event.id_ = id; }
    static void setDestination(MoveEvent& event, Object* destination);
};

}  // namespace host
