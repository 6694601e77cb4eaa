#pragma once
// The events the host delivers to the methods of objects. An event is passed by reference for
// the length of a method call; the host reads back what the method did to it
// (disableDefault, setErrorCode).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/api/Constants.h"
#include "host/api/Geometry.h"
#include "host/api/UIObject.h"

namespace host {

// The events the host raises, by kind: the key under which methods are filed and found,
// worked out once from an event's name (without regard to letter case).
enum class EventKind : std::uint8_t {
    open, close, mouseDown, mouseUp, mouseClick, mouseRightDown, mouseRightUp, mouseEnter, mouseExit,
    keyPhysical, action, depart, canArrive, arrive, setFocus, timer, pushButton,
    other  // a name the host raises no event under
};
inline constexpr std::size_t eventKindCount = static_cast<std::size_t>(EventKind::other);

// The class of event object a method receives (GenericEvent, MouseEvent, ... below).
enum class EventClass : std::uint8_t { generic, mouse, key, action, move, timer };

// What the host knows of each kind of event, in one place: the method name it is delivered to,
// whether it bubbles (runs the method of the target, then of each enclosing object up to the
// form, until one disables the default) and the class of event the method receives.
struct EventFacts {
    EventKind kind;
    std::string_view name;
    bool bubbles;
    EventClass eventClass;
};

inline constexpr std::array<EventFacts, eventKindCount> eventTable = {{
    {EventKind::open, "open", false, EventClass::generic},
    {EventKind::close, "close", false, EventClass::generic},
    {EventKind::mouseDown, "mouseDown", true, EventClass::mouse},
    {EventKind::mouseUp, "mouseUp", true, EventClass::mouse},
    {EventKind::mouseClick, "mouseClick", true, EventClass::mouse},
    {EventKind::mouseRightDown, "mouseRightDown", true, EventClass::mouse},
    {EventKind::mouseRightUp, "mouseRightUp", true, EventClass::mouse},
    {EventKind::mouseEnter, "mouseEnter", false, EventClass::mouse},
    {EventKind::mouseExit, "mouseExit", false, EventClass::mouse},
    {EventKind::keyPhysical, "keyPhysical", true, EventClass::key},
    {EventKind::action, "action", true, EventClass::action},
    {EventKind::depart, "depart", true, EventClass::move},
    {EventKind::canArrive, "canArrive", true, EventClass::move},
    {EventKind::arrive, "arrive", true, EventClass::move},
    {EventKind::setFocus, "setFocus", false, EventClass::generic},
    {EventKind::timer, "timer", false, EventClass::timer},
    {EventKind::pushButton, "pushButton", true, EventClass::generic},
}};

// The facts of a kind the host raises (not of other).
constexpr const EventFacts& eventFactsOf(EventKind kind) { return eventTable[static_cast<std::size_t>(kind)]; }

namespace detail {
constexpr bool eventTableFollowsTheKinds() {
    for (std::size_t index = 0; index < eventKindCount; ++index)
        if (static_cast<std::size_t>(eventTable[index].kind) != index) return false;
    return true;
}
}  // namespace detail
static_assert(detail::eventTableFollowsTheKinds(), "eventTable lists the kinds in the order of EventKind");

EventKind eventKindOf(std::string_view name);
// The name of a kind the host raises; the empty name for other.
const std::string& eventNameOf(EventKind kind);

class Event {
public:
    virtual ~Event() = default;

    // The method name the event is delivered to: "mouseDown", "arrive", "open", ...
    const std::string& name() const { return kind_ == EventKind::other ? name_ : eventNameOf(kind_); }
    EventKind kind() const { return kind_; }
    UIObject getTarget() const;
    // True while a form-level method sees an event aimed at one of the form's objects.
    bool isPreFilter() const { return preFilter_; }
    // True when the target is the object whose method runs.
    bool isTargetSelf() const;

    // The host skips its own handling of the event; called in the pre-filter it also keeps
    // the event from the target's methods.
    void disableDefault() { defaultDisabled_ = true; }
    bool defaultDisabled() const { return defaultDisabled_; }
    // Runs the host's own handling at this point of the method, instead of after it.
    void doDefault();

    void setErrorCode(int code) { errorCode_ = code; }
    int errorCode() const { return errorCode_; }

protected:
    Event(Host& host, std::string name) : host_(&host), name_(std::move(name)), kind_(eventKindOf(name_)) {}
    Event(Host& host, EventKind kind) : host_(&host), kind_(kind) {}

private:
    friend class EventAccess;
    Host* host_;
    std::string name_;  // the name as given, kept for a kind the host raises no event of
    EventKind kind_;
    // The objects an event names, each as a weak reference (the event knows when one is gone)
    // and plainly (a handle is made of both without locking the reference).
    std::weak_ptr<Object> target_;
    Object* targetObject_ = nullptr;
    Object* running_ = nullptr;  // the object whose method runs now; it lives while its method runs
    bool preFilter_ = false;
    bool defaultDisabled_ = false;
    bool defaultDone_ = false;
    int errorCode_ = noError;
};

class GenericEvent : public Event {
public:
    GenericEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
    GenericEvent(Host& host, EventKind kind) : Event(host, kind) {}
};

class MouseEvent : public Event {
public:
    MouseEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
    MouseEvent(Host& host, EventKind kind) : Event(host, kind) {}
    UIObject getObjectHit() const;
    bool isLeftDown() const { return leftDown_; }
    bool isRightDown() const { return rightDown_; }
    bool isShiftDown() const { return shiftDown_; }
    Point point() const { return point_; }  // on the page, in twips

private:
    friend class EventAccess;
    std::weak_ptr<Object> hit_;
    Object* hitObject_ = nullptr;
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool shiftDown_ = false;
    Point point_;
};

// The modifier keys held with a key.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;

    bool operator==(const KeyModifiers&) const = default;
};

class KeyEvent : public Event {
public:
    KeyEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
    KeyEvent(Host& host, EventKind kind) : Event(host, kind) {}
    int vCharCode() const { return vCharCode_; }
    // The character typed, for printable keys; empty otherwise.
    const std::string& character() const { return character_; }
    bool isShiftDown() const { return modifiers_.shift; }
    bool isControlDown() const { return modifiers_.control; }
    bool isAltDown() const { return modifiers_.alt; }

private:
    friend class EventAccess;
    int vCharCode_ = 0;
    std::string character_;
    KeyModifiers modifiers_;
};

class ActionEvent : public Event {
public:
    ActionEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
    ActionEvent(Host& host, EventKind kind) : Event(host, kind) {}
    int id() const { return id_; }
    int actionClass() const { return actionClassOf(id_); }

private:
    friend class EventAccess;
    int id_ = 0;
};

class MoveEvent : public Event {
public:
    MoveEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
    MoveEvent(Host& host, EventKind kind) : Event(host, kind) {}
    UIObject getDestination() const;

private:
    friend class EventAccess;
    std::weak_ptr<Object> destination_;
    Object* destinationObject_ = nullptr;
};

class TimerEvent : public Event {
public:
    TimerEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
    TimerEvent(Host& host, EventKind kind) : Event(host, kind) {}
};

// The C++ class of each EventClass.
template <EventClass C> struct EventClassType;
template <> struct EventClassType<EventClass::generic> { using type = GenericEvent; };
template <> struct EventClassType<EventClass::mouse> { using type = MouseEvent; };
template <> struct EventClassType<EventClass::key> { using type = KeyEvent; };
template <> struct EventClassType<EventClass::action> { using type = ActionEvent; };
template <> struct EventClassType<EventClass::move> { using type = MoveEvent; };
template <> struct EventClassType<EventClass::timer> { using type = TimerEvent; };

// The class of event a method of the kind K receives: EventOf<EventKind::mouseDown> is MouseEvent.
template <EventKind K>
using EventOf = typename EventClassType<eventFactsOf(K).eventClass>::type;

// True when an event of the class C can be seen as an E (E is C or one of its bases).
template <class E>
constexpr bool deliveredAs(EventClass eventClass) {
    switch (eventClass) {
        case EventClass::generic: return std::is_base_of_v<E, GenericEvent>;
        case EventClass::mouse: return std::is_base_of_v<E, MouseEvent>;
        case EventClass::key: return std::is_base_of_v<E, KeyEvent>;
        case EventClass::action: return std::is_base_of_v<E, ActionEvent>;
        case EventClass::move: return std::is_base_of_v<E, MoveEvent>;
        case EventClass::timer: return std::is_base_of_v<E, TimerEvent>;
    }
    return false;
}

}  // namespace host
