/*
 * Checks the names, labels and grouping of a form's items and gives back what breaks the rules, in
 * the order the walk meets it. The checker first works out the default name of every object, then
 * walks the objects once and sends buttons, fields and item bitmaps to their own checks; a group
 * box is judged through the items in it. Which boxes were judged and which group numbers are taken
 * is remembered across the walk, so a checker serves a single run. A separate function picks the
 * items with well-formed names, whose codes can then be read without another test.
 */
#include "app/check/ItemRules.h"

#include <map>
#include <string>

#include "host/runtime/objects/FieldObject.h"
#include "library/items/ItemNames.h"

namespace app::check {

namespace {

using host::Object;
using host::ObjectClass;

bool endsInTwoDigits(const std::string& name) {
    if (name.size() < 2) return false;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return digit(name[name.size() - 2]) && digit(name[name.size() - 1]);
}

// Needs a name that endsInTwoDigits accepts: a shorter one makes the start position wrap, and one
// without digits makes stoi throw. "#ovxTabs_01" gives 1.
int lastTwoDigits(const std::string& name) { return std::stoi(name.substr(name.size() - 2)); }

std::string twoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// Looks at direct children only; a text deeper down does not count as the label.
bool hasTextChild(const Object& item) {
    for (const auto& child : item.children())
        if (child->is(ObjectClass::text)) return true;
    return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// After the prefix: three digits of the code, then nothing or "_" and two digits.
bool isWellFormedItemName(const olva::Settings& settings, const std::string& name) {
    // The prefix position counts from 1, with 0 for no prefix, so the name must hold the prefix.
    // With a prefix of three characters at position 2, the code starts at index 2 - 1 + 3 = 4.
    const std::size_t code = olva::prefixPosition(settings, name) - 1 + settings.ovxId.size();
    const std::string tail = name.substr(code);
    if (tail.size() < 3 || !isDigit(tail[0]) || !isDigit(tail[1]) || !isDigit(tail[2])) return false;
    // "502" and "502_01" pass; "5021", "502_1" and "502_001" do not.
    return tail.size() == 3 || (tail.size() == 6 && tail[3] == '_' && isDigit(tail[4]) && isDigit(tail[5]));
}

bool holdsABox(const Object& box) {
    for (const auto& child : box.children())
        if (child->is(ObjectClass::box)) return true;
    return false;
}

class ItemChecker {
public:
    // Keeps references only: the form and the settings must outlive the checker.
    ItemChecker(const host::FormInstance& form, const olva::Settings& settings) : form_(form), settings_(settings) {}

    std::vector<Breach> run() {
        const std::vector<Object*> objects = form_.objectsInContainmentOrder();
        // All default names are filled in before the first check, since the group check looks up
        // the name of an item's parent. The object at index 0 gets number 2, the one at index 3
        // gets 5.
        for (std::size_t index = 0; index < objects.size(); ++index) {
            // The page is the second object of the form, and default names count from it.
            defaultNames_[objects[index]] = "#" + std::string(objects[index]->className()) + std::to_string(index + 2);
        }
        for (const Object* object : objects) {
            if (object->is(ObjectClass::button)) checkButton(*object);
            if (const auto* field = object->as<host::FieldObject>()) checkField(*field);
            // Tests for the prefix, not for a whole item code, so that a bitmap with the prefix
            // and no code still reaches checkItem and is reported there. Bitmaps without the
            // prefix are plain pictures.
            if (!object->is(ObjectClass::bitmap) || olva::prefixPosition(settings_, object->name()) == 0) continue;
            checkItem(*object);
        }
        // Moves the list out, which leaves the checker without its results.
        return std::move(breaches_);
    }

private:
    void add(const Object& object, std::string rule, std::string problem, std::string remedy) {
        breaches_.push_back({object.name(), std::move(rule), std::move(problem), std::move(remedy), object.descriptionIndex()});
    }

    void checkItem(const Object& bitmap) {
        // Without a code the checks below have nothing to read, so this breach ends the item's
        // checks; the later ones let the rest go on.
        if (!olva::readItemCode(settings_, bitmap.name())) {
            add(bitmap, "item-code", "the name holds the item prefix \"" + settings_.ovxId + "\" but no item code after it",
                "follow \"" + settings_.ovxId + "\" with the three digits of the item code (#" + settings_.ovxId +
                    "502_01), or leave \"" + settings_.ovxId + "\" out of the name of a bitmap that is no item");
            return;
        }
        // At most one of these two breaches is given for a name. A tail of "502_1" fails here;
        // "5021_03" ends in two digits and fails the next test, whose message can therefore cut
        // off the last two characters.
        if (!endsInTwoDigits(bitmap.name()))
            add(bitmap, "sequence-number", "the name does not end in a two-digit sequence number, so the item reports 0",
                "end the name in \"_\" and the item's place in its group (#" + settings_.ovxId + "502_03)");
        else if (!isWellFormedItemName(settings_, bitmap.name()))
            add(bitmap, "item-name",
                "the name is no item name: the library reads it as item code " +
                    std::to_string(*olva::readItemCode(settings_, bitmap.name())) + " and sequence " +
                    bitmap.name().substr(bitmap.name().size() - 2),
                "write \"" + settings_.ovxId + "\", the three digits of the item code, \"_\" and the two digits of the "
                "item's place in its group (#" + settings_.ovxId + "502_03)");
        // Tabs and push buttons have different label rules and count their groups separately, so
        // the answer is handed on to checkGroup.
        const bool tab = olva::isLatchable(settings_, bitmap.name());
        if (tab)
            checkLabel(bitmap);
        else if (!hasTextChild(bitmap) && bitmap.accessibleName().empty())
            add(bitmap, "accessible-name", "the push button shows only a picture and has no accessible name",
                "give it an \"accessibleName\" (the word on its picture, such as \"Ok\") or a Text label");
        checkGroup(bitmap, tab);
    }

    // A host button is read by its label; one without a label needs a name a person can hear.
    void checkButton(const Object& button) {
        if (!hasTextChild(button) && button.accessibleName().empty())
            add(button, "accessible-name", "the button has no label and no accessible name",
                "give it a Text label or an \"accessibleName\" (what it does, such as \"Send values to library\")");
    }

    // A field is read out by its label; one without needs a name a person can hear.
    void checkField(const host::FieldObject& field) {
        // A field of a table frame's record is read out as part of its row, by its value.
        for (const Object* up = field.parent(); up != nullptr; up = up->parent())
            if (up->is(ObjectClass::record)) return;
        // A label of nothing but spaces counts as none, just like an empty one.
        if (field.field().label.find_first_not_of(' ') == std::string::npos && field.accessibleName().empty())
            add(field, "accessible-name", "the field has no label and no accessible name",
                "give it a \"label\" (what it holds, such as \"Name\") or an \"accessibleName\"");
    }

    // Only the first child counts: a Text that comes after another child is still a breach. The
    // empty case returns first, because front() needs at least one child.
    void checkLabel(const Object& tab) {
        if (tab.children().empty()) {
            add(tab, "tab-label", "the tab has no label",
                "give it a Text object as its first child, on top of its picture (its text may be empty)");
            return;
        }
        const Object& first = *tab.children().front();
        if (!first.is(ObjectClass::text))
            add(tab, "tab-label",
                "the tab's first child " + first.name() + " is a " + std::string(first.className()) + ", not a Text label",
                "make the tab's first child a Text object: the library writes the label there");
    }

    // A misplaced item is reported for itself, each time; faults of the group box are reported
    // once for the box, however many items it holds.
    void checkGroup(const Object& item, bool tab) {
        const Object* group = item.parent();
        if (group == nullptr || !group->is(ObjectClass::box)) {
            const std::string where =
                group == nullptr ? std::string("nothing") : group->name() + " (a " + std::string(group->className()) + ")";
            add(item, "group", "the item sits in " + where + ", not directly in a group box",
                "move it into the Box that holds its group's items, as a direct child of that box");
            return;
        }
        // An unnamed box that holds boxes is a frame around groups: the item strayed into it.
        if (group->name() == defaultNames_[group] && holdsABox(*group)) {
            add(item, "group", "the item sits in " + group->name() + ", a frame box that holds other boxes, not directly in a group box",
                "move it into the Box that holds its group's items, as a direct child of that box");
            return;
        }
        // The insertion fails for a box already judged, so a box of five items gives one breach,
        // not five. The first item met decides whether the box counts as one of tabs or of push
        // buttons.
        if (!checkedGroups_.emplace(group, tab).second) return;
        // Has to come before the digit test: a default name can end in two digits too, as for the
        // object at index 10, numbered 12, and would pass for a group number.
        if (group->name() == defaultNames_[group]) {
            add(*group, "group-number", "the group box has no name of its own (the host calls it " + group->name() + ")",
                "name it, ending in its two-digit group number (#btnBox_01 for group 1)");
            return;
        }
        if (!endsInTwoDigits(group->name())) {
            add(*group, "group-number", "the group box's name does not end in its two-digit group number",
                "end its name in the group number, as #ovxTabs_01 for group 1");
            return;
        }
        const int number = lastTwoDigits(group->name());
        // The key holds the kind as well, so a tab group 1 and a push-button group 1 do not clash.
        // The first box keeps the number, and each later one of the same kind is reported against
        // it.
        auto [earlier, isNew] = numbers_.try_emplace({number, tab}, group);
        if (!isNew)
            add(*group, "group-number-taken",
                "group number " + twoDigits(number) + " is also the number of the " + (tab ? "tab" : "push-button") +
                    " group " + earlier->second->name(),
                std::string("give each group of ") + (tab ? "tabs" : "push buttons") +
                    " a number of its own: the form tells its groups apart by it");
    }

    const host::FormInstance& form_;
    const olva::Settings& settings_;
    // The name each object would have if the form gave it none; a box whose name equals its entry
    // here is taken as unnamed.
    std::map<const Object*, std::string> defaultNames_;
    std::map<const Object*, bool> checkedGroups_;             // group box -> holds tabs
    std::map<std::pair<int, bool>, const Object*> numbers_;  // (group number, tabs) -> first group
    std::vector<Breach> breaches_;
};

}  // namespace

std::vector<Breach> checkItemRules(const host::FormInstance& form, const olva::Settings& settings) {
    return ItemChecker(form, settings).run();
}

// Names with a code but a malformed shape are left out here; checkItemRules reports them. The
// pointers belong to the form and are good only as long as its objects are.
std::vector<const host::Object*> itemsOf(const host::FormInstance& form, const olva::Settings& settings) {
    std::vector<const Object*> items;
    for (const Object* object : form.objectsInContainmentOrder())
        if (object->is(ObjectClass::bitmap) && olva::readItemCode(settings, object->name()) &&
            isWellFormedItemName(settings, object->name()))
            items.push_back(object);
    return items;
}

}  // namespace app::check
