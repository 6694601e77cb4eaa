#include "host/runtime/objects/FieldObject.h"

namespace host {

void FieldObject::setLabel(std::string label) { show(&FieldData::label, std::move(label)); }
void FieldObject::setLabelRect(Rect labelRect) { show(&FieldData::labelRect, labelRect); }
void FieldObject::setEditRect(Rect editRect) { show(&FieldData::editRect, editRect); }
void FieldObject::setMemo(bool memo) { show(&FieldData::memo, memo); }
void FieldObject::setEditing(bool editing) { show(&FieldData::editing, editing); }
void FieldObject::setCompleteDisplay(bool complete) { show(&FieldData::completeDisplay, complete); }
void FieldObject::setMemoView(bool memoView) { show(&FieldData::memoView, memoView); }
void FieldObject::setFirstLine(std::int32_t firstLine) { show(&FieldData::firstLine, firstLine); }
void FieldObject::setFirstCharacter(std::size_t firstCharacter) { show(&FieldData::firstCharacter, firstCharacter); }
void FieldObject::setLockedByAnother(bool locked) { show(&FieldData::lockedByAnother, locked); }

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
