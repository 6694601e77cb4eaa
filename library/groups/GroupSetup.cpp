// Setting up a group (one item on, the others off), relabelling its items, and the two
// properties a form can set on an object: its tab stop and an item's label text.

#include "library/groups/GroupSetup.h"

#include <string>
#include <vector>

#include "host/api/Text.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

namespace olva {

namespace {

constexpr std::string_view textClass = "Text";

// Binds child to the first object inside container; false when it has none.
bool attachFirstChild(host::UIObject& child, const host::UIObject& container) {
    const std::string first = container.first();
    return !first.empty() && child.attach(first);
}

// Moves child on to its next sibling; false past the last one.
bool attachNextSibling(host::UIObject& child) {
    const std::string next = child.next();
    return !next.empty() && child.attach(next);
}

// The registry holds logical values; a number counts as true when it is not zero.
std::optional<bool> tabStopValue(const host::Value& value) {
    if (value.isLogical()) return value.asLogical();
    if (value.isNumber()) return value.asNumber().value_or(0) != 0;
    return std::nullopt;
}

bool setTabStop(Instance& lib, const host::UIObject& uio, const host::Value& value) {
    const auto tabStop = tabStopValue(value);
    if (!tabStop || !uio.isAttached()) return false;
    lib.ovxTabStop.set(objectKey(callingFormKey(lib), uio.fullName()), *tabStop);
    return true;
}

bool setLabelText(Instance& lib, const host::UIObject& uio, const host::Value& value) {
    const auto item = itemOfObject(lib, uio);
    if (!item) return false;
    host::UIObject child(lib.host);
    if (!attachFirstChild(child, *item)) return false;
    do {
        if (child.className() == textClass) {
            child.setText(value.toText());
            return true;
        }
    } while (attachNextSibling(child));
    return false;
}

}  // namespace

void ovxInit(Instance& lib, const host::UIObject& ovxGroup, std::int16_t uioOn) {
    host::UIObject child(lib.host);
    if (!attachFirstChild(child, ovxGroup)) return;
    FormRecord& form = callingForm(lib);
    ObjectRecord* group = recordOf(lib, form, ovxGroup);
    emptyBatch(lib);
    std::int16_t number = 1;
    // The items are the bitmaps at the start of the group; the first other object ends them.
    for (ObjectRecord* item = recordOf(lib, form, child); item != nullptr && item->isBitmap;
         item = recordOf(lib, form, child)) {
        if (number == uioOn) {
            batch(lib, *item, ovxNoFocus + ovxOn);
            setActive(*group, *item);
        } else {
            batch(lib, *item, ovxNoFocus + ovxOff);
        }
        if (!attachNextSibling(child)) break;
        ++number;
    }
    setAllBmps(lib);
}

void ovxRelabelGroup(Instance& lib, const host::UIObject& uioGroup, std::string_view labelString) {
    // Every comma ends a label: empty entries between commas and after a trailing comma are
    // labels of their own, and blanks around the commas belong to the labels.
    const std::vector<std::string> labels = host::breakApart(labelString, ",");
    host::UIObject child(lib.host);
    if (!attachFirstChild(child, uioGroup)) return;

    std::size_t number = 1;
    do {
        host::UIObject label(lib.host);
        if (attachFirstChild(label, child)) label.setText(number <= labels.size() ? labels[number - 1] : "");
        ++number;
    } while (attachNextSibling(child));
}

bool ovxSetProperty(Instance& lib, const host::UIObject& uio, std::string_view property, const host::Value& uioValue) {
    const std::string name = host::lower(property);
    if (name == "tabstop") return setTabStop(lib, uio, uioValue);
    if (name == "labeltext") return setLabelText(lib, uio, uioValue);
    return false;
}

}  // namespace olva
