#pragma once
// The host's focus moves. Moving the focus to an object raises, nested and in this order:
// depart on the object that has the focus (destination: the new object), canArrive on the
// new object (an errorCode of cannotArrive keeps the focus where it is), then the focus
// changes, arrive and setFocus on the new object.

namespace host {

class FormInstance;
class Object;
class Runtime;

// True when destination has the focus afterwards; moving to the object that has the focus
// does nothing.
bool moveFocus(Runtime& runtime, FormInstance& form, Object& destination);

enum class FocusDirection { forward, backward };

// The focus to the next (previous) object that takes the focus, in containment order across
// the whole form, wrapping at the ends; objects that refuse the arrival are passed over, and
// every candidate is tried once. True when the focus moved.
bool moveFocusAlong(Runtime& runtime, FormInstance& form, FocusDirection direction);

}  // namespace host
