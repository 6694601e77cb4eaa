/*
 * Forwards the host's calls to free functions that do the work, and gives the host a snapshot of
 * one form's item state. A single lib_ object lives as long as the instance and is handed to the
 * functions that need state, so calls share what is kept there. The snapshot is the one part with
 * logic of its own: it picks the form's entries out of several tables in lib_ by a key made from
 * the window handle, and changes none of them.
 */
#include "library/OlvaLibrary.h"

#include <algorithm>

#include "host/api/Text.h"
#include "library/events/FocusMoves.h"
#include "library/events/KeyboardHandling.h"
#include "library/events/MouseHandling.h"
#include "library/groups/DefaultButton.h"
#include "library/groups/GroupSetup.h"
#include "library/groups/LinkedTabs.h"
#include "library/items/ItemNames.h"
#include "library/items/Lifecycle.h"
#include "library/utilities/Calendar.h"
#include "library/utilities/ClockAndStrip.h"
#include "library/utilities/Conversions.h"

namespace olva {

OlvaLibrary::OlvaLibrary(host::Host& host) : lib_(host) {}

void OlvaLibrary::open() { openLibrary(lib_); }

void OlvaLibrary::close() { closeLibrary(lib_); }

// Every found value is copied into the result, so the snapshot does not follow later changes in
// lib_. A table without an entry for the form leaves its field as FormItemState initialises it.
host::FormItemState OlvaLibrary::itemState(std::uint16_t windowHandle) const {
    // The key is built from the signed 16-bit form of the handle: 40000 becomes -25536. Looking up
    // with the unsigned number would give another key for handles above 32767.
    const std::string formKey = formKeyText(static_cast<std::int16_t>(windowHandle));
    host::FormItemState state;
    if (const auto* focus = lib_.inFocusUio.find(formKey)) state.focusItem = *focus;
    if (const auto* pressed = lib_.ovxPressed.find(formKey)) state.pressedItem = pressed->name();
    if (const auto* named = lib_.defaultOvx.find(formKey)) state.defaultItem = *named;
    // The presence of the key alone counts here; a value stored under it is not looked at.
    state.defaultShown = lib_.defaultSet.contains(formKey);

    // Group keys are the form key, ".", the group's full name: the form's own entries are those
    // with the form key in front.
    const std::string keyPrefix = formKey + ".";
    // The dot in the prefix keeps forms apart: with form key "12", "12.tabs" gives the group
    // "tabs", while "123.tabs" does not match. A key that ends right after the dot names no group
    // and is skipped.
    lib_.activeItm.forEach([&](const std::string& key, const std::string& item) {
        if (key.size() > keyPrefix.size() && key.compare(0, keyPrefix.size(), keyPrefix) == 0)
            state.activeItems.emplace_back(key.substr(keyPrefix.size()), item);
    });
    // Sorting without regard to case makes the order independent of how the table is walked.
    std::sort(state.activeItems.begin(), state.activeItems.end(), [](const auto& left, const auto& right) {
        return host::lower(left.first) < host::lower(right.first);
    });
    // Unlike the active items, these keys match in any letter case, and both names are handed out
    // in lower case. They stay in the order the table gives them.
    lib_.linkDown.forEach([&](const std::string& key, const std::string& subGroup) {
        if (key.size() > keyPrefix.size() && host::lower(key.substr(0, keyPrefix.size())) == host::lower(keyPrefix))
            state.linkedGroups.emplace_back(host::lower(key.substr(keyPrefix.size())), host::lower(subGroup));
    });
    // Tab stops are kept in one inner table per form, so no prefix is cut off. Only the names
    // switched off are reported; a form without a table reports none.
    if (const auto* tabStops = lib_.ovxTabStop.entriesOf(formKey)) {
        tabStops->forEach([&](const std::string& fullName, bool tabStop) {
            if (!tabStop) state.offTabStops.push_back(fullName);
        });
    }
    return state;
}

// The olva:: in front is needed in these forwarders: inside the class the bare name would find the
// member itself, not the free function.
bool OlvaLibrary::anyMouse(host::MouseEvent& eventInfo, std::string_view eventType) {
    return olva::anyMouse(lib_, eventInfo, eventType);
}
bool OlvaLibrary::anyEvent(host::Event& eventInfo, std::string_view eventType) {
    return olva::anyEvent(lib_, eventInfo, eventType);
}
bool OlvaLibrary::anyMove(host::MoveEvent& eventInfo, std::string_view eventType) {
    return olva::anyMove(lib_, eventInfo, eventType);
}
bool OlvaLibrary::anyKey(host::KeyEvent& eventInfo) { return olva::anyKey(lib_, eventInfo); }
bool OlvaLibrary::anyAction(host::ActionEvent& eventInfo) { return olva::anyAction(lib_, eventInfo); }
bool OlvaLibrary::isInOut4olva(host::MouseEvent& eventInfo) { return olva::isInOut4olva(lib_, eventInfo); }

void OlvaLibrary::ovxInit(const host::UIObject& ovxGroup, std::int16_t uioOn) { olva::ovxInit(lib_, ovxGroup, uioOn); }
bool OlvaLibrary::ovxLinkAttach(const host::UIObject& mainContainer, const host::UIObject& subContainer) {
    return olva::ovxLinkAttach(lib_, mainContainer, subContainer);
}
bool OlvaLibrary::ovxDefaultAttach(const host::UIObject& uio) { return olva::ovxDefaultAttach(lib_, uio); }
bool OlvaLibrary::ovxDefaultOn() { return olva::ovxDefaultOn(lib_); }
bool OlvaLibrary::ovxDefaultOff() { return olva::ovxDefaultOff(lib_); }
bool OlvaLibrary::ovxSetProperty(const host::UIObject& uio, std::string_view property, const host::Value& value) {
    return olva::ovxSetProperty(lib_, uio, property, value);
}
void OlvaLibrary::ovxRelabelGroup(const host::UIObject& uioGroup, std::string_view labelString) {
    olva::ovxRelabelGroup(lib_, uioGroup, labelString);
}

void OlvaLibrary::calendarFunction(std::string_view function, CalendarRecord calendarData) {
    olva::calendarFunction(lib_, function, calendarData);
}
void OlvaLibrary::clockSetHands(std::int16_t hourHandLength, std::int16_t minHandLength) {
    olva::clockSetHands(lib_, hourHandLength, minHandLength);
}
// This conversion, hex2dec and getActionName take no lib_, so their calls neither need nor touch
// the instance's state.
std::string OlvaLibrary::dec2hex(const host::Value& nnn) { return olva::dec2hex(nnn); }
std::int32_t OlvaLibrary::hex2dec(std::string_view hexString) { return olva::hex2dec(hexString); }
std::string OlvaLibrary::getActionName(host::ActionEvent& eventInfo) { return olva::getActionName(eventInfo); }
host::Value OlvaLibrary::getValue(std::string_view valueName) { return olva::getValue(lib_, valueName); }
void OlvaLibrary::setValue(std::string_view valueName, const host::Value& valueValue) {
    olva::setValue(lib_, valueName, valueValue);
}
void OlvaLibrary::showImages(std::int16_t nImages, std::string_view direction, std::int16_t delayTime) {
    olva::showImages(lib_, nImages, direction, delayTime);
}
std::int32_t OlvaLibrary::getDelay(host::TimeOfDay startTime) { return olva::getDelay(lib_, startTime); }

}  // namespace olva
