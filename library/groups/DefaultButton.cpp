// The form's default push button: naming it, showing it (the on look, and Enter pushes it
// while no item has the library's focus) and hiding it.

#include "library/groups/DefaultButton.h"

#include <string>

#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

namespace olva {

namespace {

constexpr std::int32_t notePauseMilliseconds = 500;
constexpr const char* onlyPushButtons = "ovxLib: ovxDefaultAttach, only pBtns may be defaulted";
constexpr const char* noDefaultNamed = "ovxSetDefaultStatus: no default uio assigned to this form";
constexpr const char* defaultInvalid = "ovxSetDefaultStatus: uio invalid";

// A note on the status line, held for a moment and cleared again.
void showNote(Instance& lib, std::string_view text) {
    lib.host.message(text);
    lib.host.sleep(notePauseMilliseconds);
    lib.host.message("");
}

// The form's named default, bound; nothing (with its note shown) when none is named or it
// can no longer be found.
ObjectRecord* attachDefault(Instance& lib, FormRecord& form) {
    ObjectRecord* named = form.defaultButton;
    if (named == nullptr) {
        showNote(lib, noDefaultNamed);
        return nullptr;
    }
    if (!attachRecord(lib, *named)) {
        showNote(lib, defaultInvalid);
        return nullptr;
    }
    return named;
}

// A push button with the library's focus gives it up, with its group's active entry; a
// focused tab keeps both.
void takeFocusFromPushButton(Instance& lib, FormRecord& form) {
    ObjectRecord* focused = form.focus;
    if (focused == nullptr || focused->reading.latches) return;
    batch(lib, *focused, ovxNoFocus + ovxOff);
    if (ObjectRecord* group = groupOfItem(lib, *focused)) group->active = nullptr;
    form.focus = nullptr;
}

}  // namespace

bool ovxDefaultAttach(Instance& lib, const host::UIObject& uio) {
    if (isLatchable(lib, uio.name())) {
        showNote(lib, onlyPushButtons);
        return false;
    }
    FormRecord& form = callingForm(lib);
    // Found by its name on the calling form.
    ObjectRecord& button = recordNamed(lib, form, uio.name());
    if (!attachRecord(lib, button)) return false;
    form.defaultButton = &button;
    return true;
}

bool ovxDefaultOn(Instance& lib) {
    FormRecord& form = callingForm(lib);
    ObjectRecord* button = attachDefault(lib, form);
    if (button == nullptr) return false;
    emptyBatch(lib);
    takeFocusFromPushButton(lib, form);
    form.defaultShown = true;
    // When the default was the focused button, this replaces its entry: it shows the default look.
    batch(lib, *button, ovxNoFocus + ovxOn);
    setAllBmps(lib);
    return true;
}

bool ovxDefaultOff(Instance& lib) {
    FormRecord& form = callingForm(lib);
    if (!form.defaultShown) return true;  // hiding what is not shown is no error
    ObjectRecord* button = attachDefault(lib, form);
    if (button == nullptr) return false;
    emptyBatch(lib);
    batch(lib, *button, ovxNoFocus);
    form.defaultShown = false;
    setAllBmps(lib);
    return true;
}

}  // namespace olva
