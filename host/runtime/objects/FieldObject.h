#pragma once
// A field: a text a person types into, with a label, shown in one line or as a memo, whose value
// can live in a table (TableBinding.h).

#include <cstdint>
#include <optional>
#include <string>

#include "host/api/Geometry.h"
#include "host/api/Value.h"
#include "host/runtime/objects/Object.h"

namespace host {

// Where a field's value lives in a table. An empty table means the field is not bound.
struct FieldBinding {
    std::string table;        // file in the working directory, as the description names it
    std::string fieldName;    // column of the table
    std::string filterField;  // column the filter applies to; empty for none
    Value filterLow;
    Value filterHigh;

    bool isBound() const { return !fieldName.empty(); }
    bool hasFilter() const { return !filterField.empty(); }
};

// What a field shows besides its text: the look its description gives and the state of its view.
struct FieldData {
    std::string label;
    Rect labelRect;  // relative to the field
    Rect editRect;   // relative to the field; the whole field when width is 0
    bool memo = false;
    bool editing = false;          // in edit mode (typed characters change the value)
    bool completeDisplay = false;  // a memo shows its whole text rather than one line
    std::int32_t firstLine = 0;        // a memo's first visual line in view, from 0
    std::size_t firstCharacter = 0;    // a one-line field's first character in view (offset)
    bool memoView = false;         // a memo opened for editing in place: Enter breaks the line
    bool lockedByAnother = false;  // another person holds the row shown: it takes no typing
};

// Where a field's value lives in its table and how far it is written: the table binding's own
// bookkeeping, none of which is drawn.
struct FieldTableState {
    FieldBinding binding;
    bool modified = false;  // an edit not yet written to the table
    // The table row the field shows (a field outside a table frame); none when no row matches.
    std::optional<std::int64_t> rowId;
    std::optional<std::int64_t> lockedRowId;  // the row this form locked through the field
    bool locksRows = false;  // the field has locked its row, and locks each row it shows
};

class FieldObject final : public Object {
public:
    static constexpr ObjectClass ownClass = ObjectClass::field;
    explicit FieldObject(std::string name) : Object(ownClass, std::move(name)) {}

    const FieldData& field() const { return field_; }
    FieldTableState tableState;

    // Each marks the field for repaint when it changes what the field shows.
    void setLabel(std::string label);
    void setLabelRect(Rect labelRect);
    void setEditRect(Rect editRect);
    void setMemo(bool memo);
    void setEditing(bool editing);
    void setCompleteDisplay(bool complete);
    void setMemoView(bool memoView);
    void setFirstLine(std::int32_t firstLine);
    void setFirstCharacter(std::size_t firstCharacter);
    void setLockedByAnother(bool locked);

    // What reading the field gives. The shown text is its one home: a text value is the shown
    // text itself, and any other value (blank, a number, a date, ...) is kept here with its
    // formatted text shown. Typing or a text assigned (assignText) makes the text the value.
    Value value() const { return valueIsShownText_ ? Value(text()) : otherValue_; }
    // Shows value as the field shows values (assignText of its text, broken UTF-8 repaired).
    void showValue(const Value& value);
    // The shown text became the value: it was typed, or assigned as a text.
    void takeShownTextAsValue();
    // Changes with every change of the value, so that a copy of it taken earlier is known to be
    // current without comparing texts.
    std::uint64_t valueVersion() const { return valueVersion_; }

private:
    // Sets one member of what the field shows, marking the field when it changes.
    template <class Member>
    void show(Member FieldData::*member, Member value) {
        if (field_.*member == value) return;
        field_.*member = std::move(value);
        markChanged();
    }

    FieldData field_;
    Value otherValue_;  // the value while it is no text; blank otherwise
    bool valueIsShownText_ = false;  // a new field is blank
    std::uint64_t valueVersion_ = 0;
};

}  // namespace host
