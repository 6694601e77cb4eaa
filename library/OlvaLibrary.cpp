/*
 * Joins the host to the library's free functions: most members pass their arguments on, usually
 * with lib_, which holds the per-form records and tab stops these calls share. The code with logic
 * of its own reports a form's state back: it finds the form by its window handle and copies the
 * names of its focused, pressed and default items, its active and linked groups and its
 * switched-off tab stops into a structure the host passes in. That structure's lists are
 * overwritten in place, and the sorted order of the groups is kept on the form between calls.
 */
#include "library/OlvaLibrary.h"

#include <algorithm>

#include "host/api/Text.h"
#include "library/events/FocusLooks.h"
#include "library/events/FocusMoves.h"
#include "library/events/KeyboardHandling.h"
#include "library/events/MouseHandling.h"
#include "library/groups/DefaultButton.h"
#include "library/groups/GroupSetup.h"
#include "library/groups/LinkedTabs.h"
#include "library/items/ItemNames.h"
#include "library/items/Lifecycle.h"
#include "library/items/Painting.h"
#include "library/utilities/Calendar.h"
#include "library/utilities/ClockAndStrip.h"
#include "library/utilities/Conversions.h"

namespace olva {

OlvaLibrary::OlvaLibrary(host::Host& host) : lib_(host) {}

void OlvaLibrary::open() { openLibrary(lib_); }

void OlvaLibrary::close() { closeLibrary(lib_); }

// Forms are keyed by the handle as a signed 16-bit number, so handle 40000 becomes key -25536. The
// lookups below convert it the same way; a different conversion would miss the form's records.
void OlvaLibrary::formClosed(std::uint16_t windowHandle) { forgetForm(lib_, static_cast<std::int16_t>(windowHandle)); }

std::size_t OlvaLibrary::formsKept() const {
    // A form can have entries in both stores, so the larger count is taken; a sum would count such
    // a form twice.
    return std::max(lib_.records.formCount(), lib_.ovxTabStop.formCount());
}

namespace {

// Entries written over those of a list kept from before, each keeping its texts' room; the
// entries left over go at the end.
template <typename Entry>
class ReusedList {
public:
    explicit ReusedList(std::vector<Entry>& list) : list_(list) {}
    // The list has its right length only once this object is gone. A list of five entries after
    // three calls of next is cut to three, and after no call it is emptied.
    ~ReusedList() { list_.resize(count_); }
    // The reference holds only until the following call, as growing the list can move its entries.
    Entry& next() {
        if (count_ == list_.size()) list_.emplace_back();
        return list_[count_++];
    }

private:
    std::vector<Entry>& list_;
    std::size_t count_ = 0;
};

void writePair(std::pair<std::string, std::string>& entry, std::string_view first, std::string_view second) {
    // assign reuses the room a string already has, so a repeated report of similar names need not
    // allocate.
    entry.first.assign(first);
    entry.second.assign(second);
}

void lowerInPlace(std::string& text) {
    for (char& character : text)
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
}

bool lessNoCase(std::string_view left, std::string_view right) {
    auto lowered = [](char character) {
        // Compared as unsigned, so that bytes above 127 sort after ASCII whether or not char is
        // signed.
        return static_cast<unsigned char>(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
    };
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [&](char a, char b) { return lowered(a) < lowered(b); });
}

// The form's groups with an activeKeyPath in the order of those paths, made again only when a
// path changed or records were added.
const std::vector<const ObjectRecord*>& groupsByActivePath(FormRecord& form) {
    FormRecord::ActiveOrder& order = form.activeOrder;
    // The kept order counts as current while both numbers match those it was made with. Code that
    // alters an activeKeyPath must therefore also change activeKeyPathChanges, or the old order is
    // returned.
    if (order.records == form.objects.size() && order.pathChanges == form.activeKeyPathChanges) return order.groups;
    order.groups.clear();
    // The order holds pointers to the form's own records, not copies, so it is usable only while
    // those records stay where they are.
    for (const ObjectRecord& record : form.objects)
        if (!record.activeKeyPath.empty()) order.groups.push_back(&record);
    // Stable, so that paths differing only in letter case keep the order their records have in the
    // form.
    std::stable_sort(order.groups.begin(), order.groups.end(), [](const ObjectRecord* left, const ObjectRecord* right) {
        return lessNoCase(left->activeKeyPath, right->activeKeyPath);
    });
    order.records = form.objects.size();
    order.pathChanges = form.activeKeyPathChanges;
    return order.groups;
}

}  // namespace

void OlvaLibrary::writeItemState(std::uint16_t windowHandle, host::FormItemState& state) const {
    // The structure may still hold an earlier report, so the single fields are reset first; a form
    // without a record then leaves them empty.
    state.focusItem.clear();
    state.pressedItem.clear();
    state.defaultItem.clear();
    state.defaultShown = false;
    const auto formKey = static_cast<std::int16_t>(windowHandle);
    {
        // Both lists are wrapped before the form is looked up, so that they are emptied even when
        // it is unknown. The enclosing block ends their lives, and so trims them, before the tab
        // stops are written.
        ReusedList activeItems(state.activeItems);
        ReusedList linkedGroups(state.linkedGroups);
        if (FormRecord* form = lib_.records.findForm(formKey)) {
            if (form->focus != nullptr) state.focusItem.assign(form->focus->name);
            if (form->pressed != nullptr) state.pressedItem.assign(form->pressed->handle.name());
            if (form->defaultButton != nullptr) state.defaultItem.assign(form->defaultButton->name);
            state.defaultShown = form->defaultShown;
            // Each group's entry under its full name as the entry's key spelled it (a key that is
            // the form key alone names no group), sorted by that name without regard to case.
            for (const ObjectRecord* group : groupsByActivePath(*form))
                if (group->active != nullptr) writePair(activeItems.next(), group->activeKeyPath, group->active->name);
            // Linked groups come in record order, unlike the active items, which are sorted by
            // path.
            for (const ObjectRecord& group : form->objects) {
                if (group.linkDown != nullptr && !group.linkDownKeyPath.empty()) {
                    auto& link = linkedGroups.next();
                    writePair(link, group.linkDownKeyPath, group.linkDownName);
                    // Lowered in the host's entry after copying, so that the record keeps its own
                    // spelling.
                    lowerInPlace(link.first);
                    lowerInPlace(link.second);
                }
            }
        }
    }
    ReusedList offTabStops(state.offTabStops);
    // Tab stops are kept apart from the records, under the key's text, so a form without a record
    // can still report some. Only entries set to false are listed.
    if (const auto* tabStops = lib_.ovxTabStop.entriesOf(formKeyText(formKey))) {
        tabStops->forEach([&](const std::string& fullName, bool tabStop) {
            if (!tabStop) offTabStops.next().assign(fullName);
        });
    }
}

std::optional<host::LookWithoutFocus> OlvaLibrary::focusItemWithoutFocus(std::uint16_t windowHandle) {
    FormRecord* form = lib_.records.findForm(static_cast<std::int16_t>(windowHandle));
    // There is nothing to give when the form is unknown, has no focus item, or its focus item is
    // also the pressed one.
    if (form == nullptr || form->focus == nullptr || form->pressed == form->focus) return std::nullopt;
    ObjectRecord& item = *form->focus;
    // The look is chosen first and then turned into a picture; without a picture for it, the
    // caller gets nothing.
    const host::Picture* picture = quietLookOfItem(lib_, item, lookWithoutFocus(lib_, item));
    if (picture == nullptr) return std::nullopt;
    return host::LookWithoutFocus{item.name, *picture};
}

bool OlvaLibrary::anyMouse(host::MouseEvent& eventInfo, std::string_view eventType) {
    // The olva:: prefix is needed in these forwarding members: the bare name would find the member
    // itself, which hides the free function of the same name.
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
// The number conversions and getActionName depend on their arguments alone, so they are not given
// lib_.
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
