#include "host/runtime/FieldObject.h"

namespace host {

void FieldObject::showValue(const Value& value) {
    assignText(value.toText());
    if (value.isText()) return;  // the text assigned is the value
    valueIsShownText_ = false;
    otherValue_ = value;
}

void FieldObject::takeShownTextAsValue() {
    valueIsShownText_ = true;
    otherValue_ = Value();
    ++valueVersion_;
}

}  // namespace host
