#pragma once
// The events the host delivers to the methods of objects. An event is passed by reference for
// the length of a method call; the host reads back what the method did to it
// (disableDefault, setErrorCode).

#include <memory>
#include <string>
#include <string_view>

#include "host/api/Constants.h"
#include "host/api/Geometry.h"
#include "host/api/UIObject.h"

namespace host {

class Event {
public:
    virtual ~Event() = default;

    // The method name the event is delivered to: "mouseDown", "arrive", "open", ...
    const std::string& name() const { return name_; }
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
    Event(Host& host, std::string name) : host_(&host), name_(std::move(name)) {}

private:
    friend class EventAccess;
    Host* host_;
    std::string name_;
    std::weak_ptr<Object> target_;
    std::weak_ptr<Object> running_;  // the object whose method runs now
    bool preFilter_ = false;
    bool defaultDisabled_ = false;
    bool defaultDone_ = false;
    int errorCode_ = noError;
};

class GenericEvent : public Event {
public:
    GenericEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
};

class MouseEvent : public Event {
public:
    MouseEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
    UIObject getObjectHit() const;
    bool isLeftDown() const { return leftDown_; }
    bool isRightDown() const { return rightDown_; }
    bool isShiftDown() const { return shiftDown_; }
    Point point() const { return point_; }  // on the page, in twips

private:
    friend class EventAccess;
    std::weak_ptr<Object> hit_;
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
    int id() const { return id_; }
    int actionClass() const { return actionClassOf(id_); }

private:
    friend class EventAccess;
    int id_ = 0;
};

class MoveEvent : public Event {
public:
    MoveEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
    UIObject getDestination() const;

private:
    friend class EventAccess;
    std::weak_ptr<Object> destination_;
};

class TimerEvent : public Event {
public:
    TimerEvent(Host& host, std::string name) : Event(host, std::move(name)) {}
};

}  // namespace host
