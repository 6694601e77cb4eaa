#pragma once
// A field: a text a person types into, with a label, shown in one line or as a memo, whose value
// can live in a table (TableBinding.h).

#include <cstdint>
#include <optional>
#include <string>

#include "host/api/Geometry.h"
#include "host/api/Value.h"
#include "host/runtime/Object.h"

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

struct FieldData {
    std::string label;
    Rect labelRect;  // relative to the field
    Rect editRect;   // relative to the field; the whole field when width is 0
    bool memo = false;
    FieldBinding binding;
    bool editing = false;          // in edit mode (typed characters change the value)
    bool modified = false;         // an edit not yet written to the table
    bool completeDisplay = false;  // a memo shows its whole text rather than one line
    std::int32_t firstLine = 0;        // a memo's first visual line in view, from 0
    std::size_t firstCharacter = 0;    // a one-line field's first character in view (offset)
    bool memoView = false;         // a memo opened for editing in place: Enter breaks the line
    // The table row the field shows (a field outside a table frame); none when no row matches.
    std::optional<std::int64_t> rowId;
    std::optional<std::int64_t> lockedRowId;  // the row this form locked through the field
    bool locksRows = false;        // the field has locked its row, and locks each row it shows
    bool lockedByAnother = false;  // another person holds the row shown: it takes no typing
};

class FieldObject final : public Object {
public:
    static constexpr ObjectClass ownClass = ObjectClass::field;
    explicit FieldObject(std::string name) : Object(ownClass, std::move(name)) {}

    FieldData field;

    // What reading the field gives. The shown text is its one home: a text value is the shown
    // text itself, and any other value (blank, a number, a date, ...) is kept here with its
    // formatted text shown. Typing or a text assigned (assignText) makes the text the value.
    Value value() const { return valueIsShownText_ ? Value(text) : otherValue_; }
    // Shows value as the field shows values (assignText of its text, broken UTF-8 repaired).
    void showValue(const Value& value);
    // The shown text became the value: it was typed, or assigned as a text.
    void takeShownTextAsValue();
    // Changes with every change of the value, so that a copy of it taken earlier is known to be
    // current without comparing texts.
    std::uint64_t valueVersion() const { return valueVersion_; }

private:
    Value otherValue_;  // the value while it is no text; blank otherwise
    bool valueIsShownText_ = false;  // a new field is blank
    std::uint64_t valueVersion_ = 0;
};

}  // namespace host
