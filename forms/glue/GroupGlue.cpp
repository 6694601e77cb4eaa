/*
 * Connects the events of a group box to the library. install registers handlers on the box; each
 * passes its event to one of the four ovxLib_ methods, which ask the library only while the form
 * has it open. An answer of true makes an event handler disable the host's default, while a
 * forwarding method writes the answer into its last argument and leaves the default to its caller.
 */
#include "forms/glue/GroupGlue.h"

#include <functional>

namespace forms {

// The handlers capture this, so the glue and the form it refers to must outlive every call made
// through the method table. Call it once for each group box; the handlers keep no state of their
// own for a box.
void GroupGlue::install(host::MethodTable& methods, const std::string& groupBox) {
    methods.on<host::ActionEvent>(groupBox, "action", [this](host::ActionEvent& eventInfo) {
        if (ovxLib_action(eventInfo)) eventInfo.disableDefault();
    });
    installMoveMethod(methods, groupBox, "canArrive");
    installMoveMethod(methods, groupBox, "arrive");
    installMoveMethod(methods, groupBox, "depart");
    // Unlike a move, a mouse event goes to the library under a shorter word than its method name:
    // mouseRightDown, for example, arrives as "rightDown".
    installMouseMethod(methods, groupBox, "mouseClick", "click");
    installMouseMethod(methods, groupBox, "mouseDown", "down");
    installMouseMethod(methods, groupBox, "mouseUp", "up");
    installMouseMethod(methods, groupBox, "mouseRightDown", "rightDown");
    installMouseMethod(methods, groupBox, "mouseRightUp", "rightUp");
    installForwardingMethods(methods, groupBox);
}

// A press on the box itself, between its items, is no event of an item: the library never
// sees it and the host handles it as usual.
void GroupGlue::installMouseMethod(host::MethodTable& methods, const std::string& groupBox,
                                   std::string_view eventName, std::string eventType) {
    // The handler owns its event word, since it runs long after this call and its parameters are
    // gone.
    methods.on<host::MouseEvent>(groupBox, eventName,
                                 [this, eventType = std::move(eventType)](host::MouseEvent& eventInfo) {
                                     if (eventInfo.isTargetSelf()) return;
                                     if (ovxLib_mouse(eventInfo, eventType)) eventInfo.disableDefault();
                                 });
}

// The move's method name is also its event word ("canArrive", "arrive", "depart").
void GroupGlue::installMoveMethod(host::MethodTable& methods, const std::string& groupBox,
                                  std::string_view eventName) {
    // Copied into a string because a string_view would not keep the characters alive for the later
    // calls.
    methods.on<host::MoveEvent>(groupBox, eventName,
                                [this, eventType = std::string(eventName)](host::MoveEvent& eventInfo) {
                                    if (ovxLib_move(eventInfo, eventType)) eventInfo.disableDefault();
                                });
}

void GroupGlue::installForwardingMethods(host::MethodTable& methods, const std::string& groupBox) {
    // Arguments are read by position: 0 is the event, 1 the event word, and the answer goes into
    // 2. The action and key forms have no event word, so their answer goes into 1. A caller must
    // pass them in this order and with these types.
    methods.onCustom(groupBox, "ovxLib_mouse", [this](host::Arguments& arguments) {
        host::argument<bool>(arguments, 2) = ovxLib_mouse(host::argument<host::MouseEvent>(arguments, 0),
                                                          host::argument<std::string>(arguments, 1));
    });
    methods.onCustom(groupBox, "ovxLib_move", [this](host::Arguments& arguments) {
        host::argument<bool>(arguments, 2) = ovxLib_move(host::argument<host::MoveEvent>(arguments, 0),
                                                         host::argument<std::string>(arguments, 1));
    });
    methods.onCustom(groupBox, "ovxLib_action", [this](host::Arguments& arguments) {
        host::argument<bool>(arguments, 1) = ovxLib_action(host::argument<host::ActionEvent>(arguments, 0));
    });
    methods.onCustom(groupBox, "ovxLib_key", [this](host::Arguments& arguments) {
        host::argument<bool>(arguments, 1) = ovxLib_key(host::argument<host::KeyEvent>(arguments, 0));
    });
}

bool GroupGlue::ovxLib_mouse(host::MouseEvent& eventInfo, std::string_view eventType) {
    // The order of the test matters: lib() may be called only while the library is open, and &&
    // stops before it otherwise. The result is then false, so the host's default handling stays in
    // force.
    return form_.ovxLibOpen && form_.lib().anyMouse(eventInfo, eventType);
}

bool GroupGlue::ovxLib_move(host::MoveEvent& eventInfo, std::string_view eventType) {
    return form_.ovxLibOpen && form_.lib().anyMove(eventInfo, eventType);
}

bool GroupGlue::ovxLib_action(host::ActionEvent& eventInfo) {
    return form_.ovxLibOpen && form_.lib().anyAction(eventInfo);
}

bool GroupGlue::ovxLib_key(host::KeyEvent& eventInfo) {
    return form_.ovxLibOpen && form_.lib().anyKey(eventInfo);
}

}  // namespace forms
