#pragma once
// The methods of a form, written in C++ in a form module. A form module exports
//     extern "C" host::FormProgram* olva_create_form_program(host::Host& host);
// The host creates one program for every opening of the form, lets it install its methods on
// the form's objects, and deletes it after the form has closed; the program's members are the
// form's variables.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/api/Arguments.h"
#include "host/api/Events.h"

namespace host {

class MethodTable {
public:
    virtual ~MethodTable() = default;

    // objectName "" is the form itself. Event method names: open, close, mouseDown, mouseUp,
    // mouseClick, mouseRightDown, mouseRightUp, mouseEnter, mouseExit, keyPhysical, action,
    // depart, canArrive, arrive, setFocus, timer, pushButton.
    virtual void onEvent(std::string_view objectName, std::string_view eventName,
                         std::function<void(Event&)> method) = 0;
    virtual void onCustom(std::string_view objectName, std::string_view methodName,
                          std::function<void(Arguments&)> method) = 0;
    // The object's timer method, for a timer that only shows the time (a clock face): each run
    // leaves behind what the clock's time alone decides, whatever ran before, tells the person
    // nothing (no message, box, beep or pause) and keeps the period it has settled on. When
    // time moves on by many such periods at once, with nothing else happening meanwhile (a long
    // wait of a scripted session), the host runs it only for the last of them: what it shows
    // afterwards is the same.
    virtual void onClockTimer(std::string_view objectName, std::function<void(Event&)> method) = 0;

    // The method of the kind K, checked when it compiles: it must take the class of event the
    // host delivers under K (EventOf<K>) or one of its bases,
    //     methods.on<EventKind::mouseDown>("#button", [](MouseEvent& event) { ... });
    template <EventKind K, class Method>
    void on(std::string_view objectName, Method method) {
        static_assert(K != EventKind::other, "on<K>: K is a kind of event the host raises");
        static_assert(std::is_invocable_v<Method&, EventOf<K>&>,
                      "on<K>: the method does not take the class of event the host delivers under K");
        onEvent(objectName, eventFactsOf(K).name, [method = std::move(method)](Event& event) mutable {
            method(static_cast<EventOf<K>&>(event));
        });
    }

    // The same for an event named at run time: the method receives the event as E, which must
    // be the class the host delivers under that name or one of its bases (only Event for a name
    // the host raises no event under); otherwise std::invalid_argument, before anything is
    // installed.
    template <class E, class Method>
    void on(std::string_view objectName, std::string_view eventName, Method method) {
        static_assert(std::is_base_of_v<Event, E>, "on<E>: E is an event class");
        const EventKind kind = eventKindOf(eventName);
        const bool delivered = kind == EventKind::other ? std::is_same_v<E, Event>
                                                        : deliveredAs<E>(eventFactsOf(kind).eventClass);
        if (!delivered)
            throw std::invalid_argument("the method " + std::string(eventName) + " of " +
                                        (objectName.empty() ? std::string("the form") : std::string(objectName)) +
                                        " takes a class of event the host does not deliver under that name");
        onEvent(objectName, eventName, [method = std::move(method)](Event& event) mutable {
            method(static_cast<E&>(event));
        });
    }
};

class FormProgram {
public:
    virtual ~FormProgram() = default;
    virtual void install(MethodTable& methods) = 0;
};

inline constexpr const char* formEntryName = "olva_create_form_program";

}  // namespace host
