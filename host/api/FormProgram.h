#pragma once
// The methods of a form, written in C++ in a form module. A form module exports
//     extern "C" host::FormProgram* olva_create_form_program(host::Host& host);
// The host creates one program for every opening of the form, lets it install its methods on
// the form's objects, and deletes it after the form has closed; the program's members are the
// form's variables.

#include <functional>
#include <string>
#include <string_view>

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

    // Typed convenience: the method receives the event as the class the host delivers.
    template <class E>
    void on(std::string_view objectName, std::string_view eventName, std::function<void(E&)> method) {
        onEvent(objectName, eventName, [method = std::move(method)](Event& event) {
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
