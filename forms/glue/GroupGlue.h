#pragma once
// The methods every group box of an item form carries. Mouse, move and action events on an
// item or its label bubble up to the item's group box; these hand them to the library with
// their event word and, when the library has dealt with one, keep the host's own handling
// from running.
//
// Nine event methods: action, canArrive, arrive, depart, mouseClick, mouseDown, mouseUp,
// mouseRightDown, mouseRightUp. Four forwarding methods, also installed as custom methods of
// the box: ovxLib_mouse (event, event word, var result), ovxLib_move (event, event word, var
// result), ovxLib_action (event, var result), ovxLib_key (event, var result). Keys reach the
// library through the form's pre-filter alone, so no event method calls ovxLib_key.

#include <string>
#include <string_view>

#include "forms/glue/FormDeclarations.h"
#include "host/api/Events.h"
#include "host/api/FormProgram.h"

namespace forms {

class GroupGlue {
public:
    explicit GroupGlue(FormDeclarations& form) : form_(form) {}

    void install(host::MethodTable& methods, const std::string& groupBox);

    // Each returns the library's answer, or false while the library is not open.
    bool ovxLib_mouse(host::MouseEvent& eventInfo, std::string_view eventType);
    bool ovxLib_move(host::MoveEvent& eventInfo, std::string_view eventType);
    bool ovxLib_action(host::ActionEvent& eventInfo);
    bool ovxLib_key(host::KeyEvent& eventInfo);

private:
    void installMouseMethod(host::MethodTable& methods, const std::string& groupBox, std::string_view eventName,
                            std::string eventType);
    void installMoveMethod(host::MethodTable& methods, const std::string& groupBox, std::string_view eventName);
    void installForwardingMethods(host::MethodTable& methods, const std::string& groupBox);

    FormDeclarations& form_;
};

}  // namespace forms
