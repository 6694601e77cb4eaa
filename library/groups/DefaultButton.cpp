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
std::optional<host::UIObject> attachDefault(Instance& lib, const std::string& formKey) {
    const std::string* named = lib.defaultOvx.find(formKey);
    if (!named) {
        showNote(lib, noDefaultNamed);
        return std::nullopt;
    }
    host::UIObject button(lib.host);
    if (!button.attach(*named)) {
        showNote(lib, defaultInvalid);
        return std::nullopt;
    }
    return button;
}

// A push button with the library's focus gives it up, with its group's active entry; a
// focused tab keeps both.
void takeFocusFromPushButton(Instance& lib, std::int16_t formKey) {
    const std::string formKeyString = formKeyText(formKey);
    const std::string* focused = lib.inFocusUio.find(formKeyString);
    if (!focused || isLatchable(lib, *focused)) return;
    const std::string focusName = *focused;
    batch(lib, focusName, ovxNoFocus + ovxOff);
    if (const auto key = groupKeyOfItem(lib, formKey, focusName)) lib.activeItm.removeItem(*key);
    lib.inFocusUio.removeItem(formKeyString);
}

}  // namespace

bool ovxDefaultAttach(Instance& lib, const host::UIObject& uio) {
    if (isLatchable(lib, uio.name())) {
        showNote(lib, onlyPushButtons);
        return false;
    }
    host::UIObject button(lib.host);
    if (!button.attach(uio.name())) return false;
    lib.defaultOvx.set(formKeyText(callingFormKey(lib)), button.name());
    return true;
}

bool ovxDefaultOn(Instance& lib) {
    const std::int16_t formKey = callingFormKey(lib);
    const std::string formKeyString = formKeyText(formKey);
    const auto button = attachDefault(lib, formKeyString);
    if (!button) return false;

    emptyBatch(lib);
    takeFocusFromPushButton(lib, formKey);
    lib.defaultSet.set(formKeyString, true);
    // When the default was the focused button, this replaces its entry: it shows the default look.
    batch(lib, button->name(), ovxNoFocus + ovxOn);
    setAllBmps(lib);
    return true;
}

bool ovxDefaultOff(Instance& lib) {
    const std::string formKeyString = formKeyText(callingFormKey(lib));
    if (!lib.defaultSet.contains(formKeyString)) return true;  // hiding what is not shown is no error
    const auto button = attachDefault(lib, formKeyString);
    if (!button) return false;

    emptyBatch(lib);
    batch(lib, button->name(), ovxNoFocus);
    lib.defaultSet.removeItem(formKeyString);
    setAllBmps(lib);
    return true;
}

}  // namespace olva
