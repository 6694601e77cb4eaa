/*
 * The code compares what the library records about its items with what the open forms really show,
 * and returns each contradiction as a broken rule. check goes through the open forms, and
 * checkForm reads one form's item state and holds it against the form's objects and the tags of
 * their pictures. setUpTabGroups_ remembers, by window handle, which tab groups have had an active
 * tab, so the same ItemRules object must be used from check to check for a lost tab to be noticed.
 */
#include "tests/monkey/ItemRules.h"

#include <optional>
#include <string_view>

#include "host/api/Text.h"
#include "host/play/LibraryState.h"
#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/Runtime.h"

namespace monkey {

namespace {

// Items from this code on stay on once chosen, as tabs do; lower codes are push buttons.
constexpr int firstLatchingCode = 501;
constexpr int onOffsets[] = {7000, 9000};  // on without and with the focus

// The item code of a bitmap named as an item ("ovx" and three digits); nothing otherwise.
std::optional<int> itemCodeOf(const host::Object& object) {
    if (!object.is(host::ObjectClass::bitmap)) return std::nullopt;
    const std::size_t prefix = host::lower(object.name()).find("ovx");
    // All three digits must be there: in #ovx502_01 the prefix is at 1 and the digits at 4 to 6,
    // while #ovx12 is too short, as 1 + 6 exceeds its length of 6.
    if (prefix == std::string::npos || prefix + 6 > object.name().size()) return std::nullopt;
    int code = 0;
    for (std::size_t index = prefix + 3; index < prefix + 6; ++index) {
        const char digit = object.name()[index];
        if (digit < '0' || digit > '9') return std::nullopt;
        code = code * 10 + (digit - '0');
    }
    return code;
}

// Null is accepted, so the result of a find can be passed in unchecked.
bool isItem(const host::Object* object) { return object != nullptr && itemCodeOf(*object).has_value(); }

bool latches(const host::Object& item) { return itemCodeOf(item).value_or(0) >= firstLatchingCode; }

// The tag of the picture an item shows (items are bitmaps); empty for any other object.
std::string pictureTagOf(const host::Object& item) {
    const auto* bitmap = item.as<host::BitmapObject>();
    return bitmap != nullptr ? bitmap->picture().tag() : std::string();
}

// Whether the item shows one of its on pictures; its picture's tag is the image code.
bool showsOn(const host::Object& item) {
    const std::optional<int> code = itemCodeOf(item);
    const std::string tag = pictureTagOf(item);
    // A tag need not be a number, and std::stoi throws on text without digits, so anything but
    // digits is turned away first.
    if (!code || tag.empty() || tag.find_first_not_of("0123456789") != std::string::npos) return false;
    // For item 502 the tag 7502 gives 7000, which is on, and 5502 gives 5000, which is not.
    const int offset = std::stoi(tag) - *code;
    for (int on : onOffsets)
        if (offset == on) return true;
    return false;
}

// The pressed picture is the item code plus 3000, so 3502 for item 502.
bool showsPressed(const host::Object& item) {
    const std::optional<int> code = itemCodeOf(item);
    return code && pictureTagOf(item) == std::to_string(*code + 3000);
}

// A group box: an object whose children include items.
std::vector<const host::Object*> itemsOf(const host::Object& group) {
    // Only direct children count, and the pointers are borrowed from the group.
    std::vector<const host::Object*> items;
    for (const auto& child : group.children())
        if (isItem(child.get())) items.push_back(child.get());
    return items;
}

bool isTabGroup(const host::Object& group) {
    for (const host::Object* item : itemsOf(group))
        if (latches(*item)) return true;
    return false;
}

std::string onForm(const host::FormInstance& form) {
    return " on " + form.title() + " (" + std::to_string(form.windowHandle()) + ")";
}

}  // namespace

std::vector<BrokenRule> ItemRules::check(host::Runtime& runtime) {
    std::vector<BrokenRule> broken;
    std::set<std::uint16_t> open;
    for (host::FormInstance* form : runtime.openForms()) {
        open.insert(form->windowHandle());
        checkForm(runtime, *form, broken);
    }
    // Closed forms are forgotten, so a later form that gets the same handle is not held to the
    // tabs of the old one.
    std::erase_if(setUpTabGroups_, [&open](const auto& entry) { return !open.contains(entry.first); });
    return broken;
}

void ItemRules::checkForm(host::Runtime& runtime, host::FormInstance& form, std::vector<BrokenRule>& broken) {
    std::string problem;
    const auto state = host::play::itemStateOf(runtime, form, problem);
    if (!state) return;  // the library is not open: no form keeps items
    // A broken rule is noted and the check goes on, so one form can yield several.
    auto breaks = [&](std::string rule, std::string detail) { broken.push_back({std::move(rule), detail + onForm(form)}); };

    if (!state->pressedItem.empty()) {
        if (!form.pointer().leftDown)
            breaks("an item stays pressed after the button went up", "pressed " + state->pressedItem);
        if (!isItem(form.find(state->pressedItem)))
            breaks("the pressed entry names no item", "pressed " + state->pressedItem);
    }
    if (!state->focusItem.empty() && !isItem(form.find(state->focusItem)))
        breaks("the focus record names no item", "libfocus " + state->focusItem);
    if (!state->defaultItem.empty() && !isItem(form.find(state->defaultItem)))
        breaks("the default push button is no item", "default " + state->defaultItem);

    std::set<std::string> tabGroupsWithActiveTab;
    for (const auto& [groupName, itemName] : state->activeItems) {
        const host::Object* group = form.find(groupName);
        if (group == nullptr || itemsOf(*group).empty()) {
            breaks("a group key names no group box", "active " + groupName + " " + itemName);
            // The remaining rules need a real group and a real item, so an entry that fails here
            // is not followed further.
            continue;
        }
        const host::Object* item = form.find(itemName);
        // isItem also rules out null, so it must come before the call to parent.
        if (!isItem(item) || item->parent() != group) {
            breaks("an active entry names no item of its group", "active " + groupName + " " + itemName);
            continue;
        }
        // Push buttons do not stay on, so the rules about on pictures apply to tab groups alone.
        if (!isTabGroup(*group)) continue;
        tabGroupsWithActiveTab.insert(host::lower(group->fullName()));
        // An active tab may show its pressed picture while it is held down, so 3502, 7502 and 9502
        // all pass for item 502.
        if (!showsOn(*item) && !showsPressed(*item))
            breaks("the active tab is shown off", "active " + groupName + " " + itemName + " " + pictureTagOf(*item));
        for (const host::Object* tab : itemsOf(*group))
            if (tab != item && showsOn(*tab))
                breaks("a tab beside the active one is shown on",
                       "active " + groupName + " " + itemName + ", on " + tab->name() + " " + pictureTagOf(*tab));
    }

    // The first check of a form creates an empty set here, so no group can count as lost yet.
    std::set<std::string>& setUp = setUpTabGroups_[form.windowHandle()];
    for (const std::string& group : setUp)
        if (!tabGroupsWithActiveTab.contains(group)) breaks("a tab group lost its active tab", "group " + group);
    // Groups are added after the comparison and stay until the form closes, so a tab group once
    // seen with an active tab must have one at every later check.
    setUp.insert(tabGroupsWithActiveTab.begin(), tabGroupsWithActiveTab.end());
}

}  // namespace monkey
