#include "host/desk/AccessibleTree.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "host/api/Geometry.h"
#include "host/desk/AccessibleJson.h"
#include "host/api/Text.h"
#include "host/runtime/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "host/services/ModuleRegistry.h"

namespace host::desk {

namespace {

// An item is a bitmap named with "ovx" and a three-digit code; codes above 500 latch (tabs).
constexpr std::string_view itemPrefix = "ovx";
constexpr int latchingAbove = 500;
constexpr std::string_view itemLibrary = "olva_Lib";

std::optional<int> itemCodeOf(const Object& object) {
    if (!object.is(classes::bitmap)) return std::nullopt;
    // Looked for without regard to case, in place: this runs for every object of every frame.
    const std::string_view name = object.name;
    for (std::size_t at = 0; at + itemPrefix.size() + 3 <= name.size(); ++at) {
        if (!equalsNoCase(name.substr(at, itemPrefix.size()), itemPrefix)) continue;
        int code = 0;
        for (std::size_t index = at + itemPrefix.size(); index < at + itemPrefix.size() + 3; ++index) {
            if (name[index] < '0' || name[index] > '9') return std::nullopt;
            code = code * 10 + (name[index] - '0');
        }
        return code;
    }
    return std::nullopt;
}

// The limit itself does not latch: code 500 is a push item, 501 a tab. An object that is no item
// does not latch either.
bool latches(const Object& object) {
    auto code = itemCodeOf(object);
    return code && *code > latchingAbove;
}

// A text as one line, appended: its line breaks become spaces, and runs of spaces one.
void appendOneLine(std::string_view text, std::string& line) {
    const std::size_t start = line.size();
    for (char character : text) {
        const bool space = character == '\r' || character == '\n' || character == ' ' || character == '\t';
        if (space) {
            if (line.size() > start && line.back() != ' ') line.push_back(' ');
        } else {
            line.push_back(character);
        }
    }
    if (line.size() > start && line.back() == ' ') line.pop_back();
}

bool isOneLineEmpty(std::string_view text) {
    return text.find_first_not_of("\r\n \t") == std::string_view::npos;
}

// The texts inside an object, as a person reads its label.
void collectLabel(const Object& object, std::string& label) {
    for (const auto& child : object.children) {
        if (child->is(classes::text) && !isOneLineEmpty(child->text)) {
            if (!label.empty()) label.push_back(' ');
            appendOneLine(child->text, label);
        }
        collectLabel(*child, label);
    }
}

void writeLabel(const Object& object, std::string& label) {
    label.clear();
    collectLabel(object, label);
    if (label.empty()) label.assign(object.accessibleName);
}

// A text with its lines as lines, without the blank lines at its end.
void writeLines(std::string_view text, std::string& shown) {
    shown.assign(text);
    for (char& character : shown)
        if (character == '\r') character = '\n';
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
}

void appendNumber(std::size_t number, std::string& into) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    into.append(digits, written.ptr);
}

void place(AccessibleObject& accessible, const Rect& pageRect) {
    // The integer divisions drop parts of a pixel, for the position and the size separately.
    accessible.x = pageRect.x / twipsPerPixel;
    accessible.y = pageRect.y / twipsPerPixel;
    accessible.width = pageRect.width / twipsPerPixel;
    accessible.height = pageRect.height / twipsPerPixel;
}

bool actsOnClick(FormInstance& form, const Object& object) {
    // One method for any of the three mouse events is enough to make the object count as
    // clickable.
    for (std::string_view event : {"mouseClick", "mouseDown", "mouseUp"})
        if (form.methods().eventMethod(object, event) != nullptr) return true;
    return false;
}

// Describes the form into a tree kept from the last time: each object's entry is written over
// the one that stood in its place, so that a form described again and again makes its texts
// once. What each kind of object says is made in its own add function.
class TreeBuilder {
public:
    TreeBuilder(FormInstance& form, const FormItemState& items, AccessibleTree& tree, DescribingRoom& room)
        : form_(form), items_(items), tree_(tree), room_(room), scratch_(room.fullName), shownColumns_(room.columns) {}

    void build() {
        room_.sources.clear();
        walk(form_.page(), none);
        tree_.objects.resize(count_);
        room_.sources.resize(count_, nullptr);
        room_.objectCount = objectsBelow(form_.page());
        writeFocus(tree_.focus);
    }

    // Writes again the entries the changes reach; false when the tree has to be made whole.
    bool update(const FormItemState& before, const std::vector<const Object*>& changed) {
        if (room_.sources.size() != tree_.objects.size() || objectsBelow(form_.page()) != room_.objectCount) return false;
        if (before.linkedGroups != items_.linkedGroups) return false;
        room_.marked.assign(tree_.objects.size(), 0);
        for (const Object* object : changed) {
            const std::size_t index = entryReachedBy(*object);
            if (index == none) return false;
            room_.marked[index] = 1;
        }
        // The library's default and tab stops reach every item; a group's tab that is on, the
        // tabs it turned on and off and the panels the tabs that are on name. (Its focus and
        // the item under a press reach no entry: the focus is written anew below.)
        const bool everyItem = before.offTabStops != items_.offTabStops || before.defaultItem != items_.defaultItem ||
                               before.defaultShown != items_.defaultShown;
        const bool tabsTurned = before.activeItems != items_.activeItems;
        for (std::size_t index = 0; index < tree_.objects.size() && (everyItem || tabsTurned); ++index) {
            const Object* source = room_.sources[index];
            if (tree_.objects[index].role == "tabpanel" && tabsTurned) room_.marked[index] = 1;
            if (everyItem && source != nullptr && itemCodeOf(*source)) room_.marked[index] = 1;
        }
        if (tabsTurned) {
            markTurnedTabs(before.activeItems, items_.activeItems);
            markTurnedTabs(items_.activeItems, before.activeItems);
        }
        for (std::size_t index = 0; index < tree_.objects.size(); ++index)
            if (room_.marked[index]) rewrite(index);
        writeFocus(tree_.focus);
        return true;
    }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // The next entry of the tree, emptied, its texts keeping their room.
    AccessibleObject& nextEntry() {
        if (count_ == tree_.objects.size()) tree_.objects.emplace_back();
        AccessibleObject& entry = tree_.objects[count_++];
        for (std::string* text : {&entry.id, &entry.role, &entry.name, &entry.value, &entry.parent, &entry.labelledBy})
            text->clear();
        entry.x = entry.y = entry.width = entry.height = 0;
        entry.selected = entry.isDefault = entry.multiline = entry.pointerOnly = entry.spaceClicks = false;
        return entry;
    }

    // parent: the index of the entry it sits in, or none.
    std::size_t add(const Object& object, std::string_view role, std::size_t parent) {
        const std::size_t index = count_;
        AccessibleObject& accessible = nextEntry();
        if (room_.sources.size() <= index) room_.sources.resize(index + 1, nullptr);
        room_.sources[index] = &object;
        object.writeFullName(accessible.id);
        accessible.role.assign(role);
        if (parent != none) accessible.parent.assign(tree_.objects[parent].id);
        place(accessible, object.pageRect());
        return index;
    }
    AccessibleObject& entry(std::size_t index) { return tree_.objects[index]; }

    void walk(const Object& container, std::size_t parent) {
        for (const auto& child : container.children) visit(*child, parent);
    }

    void visit(const Object& object, std::size_t parent) {
        if (object.is(classes::line)) return;
        if (itemCodeOf(object)) return addItem(object, parent);
        if (object.is(classes::button)) return addHostButton(object, parent);
        if (object.is(classes::field)) return addField(object, parent);
        if (object.is(classes::tableFrame)) return addTableFrame(object, parent);
        if (object.is(classes::text)) return addText(object, parent);
        if (object.is(classes::bitmap)) {
            if (actsOnClick(form_, object)) return addPictureButton(object, parent);
            if (!object.accessibleName.empty()) entry(add(object, "img", parent)).name.assign(object.accessibleName);
        }
        if (object.is(classes::box) && holdsTabs(object)) return addTabList(object, parent);
        walk(object, parent);
    }

    // Looks at direct children only, and one latching item makes the box a tab list. A box with
    // push items alone is walked as a plain container.
    static bool holdsTabs(const Object& box) {
        for (const auto& child : box.children)
            if (latches(*child)) return true;
        return false;
    }

    void addItem(const Object& item, std::size_t parent) {
        const bool tab = latches(item);
        AccessibleObject& accessible = entry(add(item, tab ? "tab" : "button", parent));
        writeLabel(item, accessible.name);
        // A tab without a label of its own still needs a name: its place in the row.
        if (accessible.name.empty() && tab) {
            accessible.name.assign("tab ");
            appendNumber(item.indexInParent() + 1, accessible.name);
        }
        accessible.pointerOnly = !item.tabStop || isOffTabStops(item);
        if (tab) {
            accessible.selected = isActive(item);
        } else {
            accessible.isDefault = items_.defaultShown && equalsNoCase(items_.defaultItem, item.name);
        }
    }

    void addHostButton(const Object& button, std::size_t parent) {
        AccessibleObject& accessible = entry(add(button, "button", parent));
        writeLabel(button, accessible.name);
        accessible.pointerOnly = !button.tabStop;
        accessible.spaceClicks = true;
    }

    void addPictureButton(const Object& picture, std::size_t parent) {
        AccessibleObject& accessible = entry(add(picture, "button", parent));
        accessible.name.assign(picture.accessibleName);
        accessible.pointerOnly = !picture.tabStop;
    }

    void addField(const Object& field, std::size_t parent) {
        AccessibleObject& accessible = entry(add(field, "textbox", parent));
        if (field.field.label.empty())
            accessible.name.assign(field.accessibleName);
        else
            appendOneLine(field.field.label, accessible.name);
        writeLines(field.text, accessible.value);
        accessible.multiline = field.field.memo;
    }

    void addText(const Object& text, std::size_t parent) {
        if (isOneLineEmpty(text.text)) return;
        writeLines(text.text, entry(add(text, "text", parent)).value);
    }

    // The rows of a table frame as options, named by the values its row template shows.
    void addTableFrame(const Object& frame, std::size_t parent) {
        const std::size_t list = add(frame, "listbox", parent);
        entry(list).name.assign(frame.accessibleName);
        const Object* record = nullptr;
        for (const auto& child : frame.children)
            if (child->is(classes::record)) record = child.get();
        if (record == nullptr) return;
        shownColumns_.clear();
        for (const auto& child : record->children) {
            if (!child->is(classes::field)) continue;
            const std::vector<std::string>& columns = frame.tableFrame.columns;
            for (std::size_t column = 0; column < columns.size(); ++column)
                if (equalsNoCase(columns[column], child->field.binding.fieldName)) shownColumns_.push_back(column);
        }
        const Rect recordRect = record->pageRect();
        const Rect frameRect = frame.pageRect();
        const std::vector<TableRow>& rows = frame.tableFrame.rows;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (room_.sources.size() <= count_) room_.sources.resize(count_ + 1, nullptr);
            room_.sources[count_] = nullptr;
            AccessibleObject& option = nextEntry();
            const std::string& listId = entry(list).id;
            option.id.assign(listId).push_back('/');
            appendNumber(index, option.id);
            option.role.assign("option");
            option.parent.assign(listId);
            option.selected = static_cast<std::int32_t>(index) == frame.tableFrame.currentRow;
            for (std::size_t column : shownColumns_) {
                if (column >= rows[index].values.size()) continue;
                const std::string value = rows[index].values[column].toText();
                if (isOneLineEmpty(value)) continue;
                if (!option.name.empty()) option.name += ", ";
                appendOneLine(value, option.name);
            }
            // A row the frame shows is where its copy is drawn; one scrolled out of it lies on
            // the frame's lower edge, with no height.
            const auto shown = static_cast<std::int32_t>(index) - frame.tableFrame.topRow;
            Rect rowRect = recordRect;
            rowRect.y += shown * recordRect.height;
            if (shown < 0 || rowRect.y + rowRect.height > frameRect.y + frameRect.height) {
                rowRect.y = frameRect.y + frameRect.height;
                rowRect.height = 0;
            }
            place(option, rowRect);
        }
    }

    void addTabList(const Object& box, std::size_t parent) {
        std::size_t listParent = parent;
        box.writeFullName(scratch_);
        for (const auto& [mainGroup, subGroup] : items_.linkedGroups) {
            if (!equalsNoCase(subGroup, scratch_)) continue;
            const std::size_t panel = add(box, "tabpanel", parent);
            entry(panel).id.append("#panel");
            writePanelLabel(mainGroup, entry(panel));
            listParent = panel;
        }
        walk(box, add(box, "tablist", listParent));
    }

    // A linked sub-group's panel is labelled by the main group's tab that is on.
    void writePanelLabel(const std::string& mainGroup, AccessibleObject& panel) {
        panel.labelledBy.clear();
        if (const Object* mainTab = activeItemOf(mainGroup)) mainTab->writeFullName(panel.labelledBy);
    }

    static std::size_t objectsBelow(const Object& container) {
        std::size_t count = container.children.size();
        for (const auto& child : container.children) count += objectsBelow(*child);
        return count;
    }

    // The entry a change of object reaches: its own, or for a text inside an item or a button
    // (its label) theirs; none when the change may add or take away an entry.
    std::size_t entryReachedBy(const Object& object) const {
        const std::size_t own = entryOf(object);
        if (own != none) return isWrittenInPlace(own) ? own : none;
        if (!object.is(classes::text) || isOneLineEmpty(object.text)) return none;
        for (const Object* holder = object.parent; holder != nullptr; holder = holder->parent) {
            const std::size_t index = entryOf(*holder);
            if (index != none) return isWrittenInPlace(index) ? index : none;
        }
        return none;
    }

    // The tabs of from that are no longer on in to.
    void markTurnedTabs(const std::vector<std::pair<std::string, std::string>>& from,
                        const std::vector<std::pair<std::string, std::string>>& to) {
        for (const auto& [group, item] : from) {
            const auto still = std::find_if(to.begin(), to.end(), [&](const auto& entry) {
                return equalsNoCase(entry.first, group) && equalsNoCase(entry.second, item);
            });
            if (still != to.end()) continue;
            if (const Object* tab = form_.find(item)) {
                const std::size_t index = entryOf(*tab);
                if (index != none) room_.marked[index] = 1;
            }
        }
    }

    std::size_t entryOf(const Object& object) const {
        for (std::size_t index = 0; index < room_.sources.size(); ++index)
            if (room_.sources[index] == &object) return index;
        return none;
    }

    // Entries that stand alone: written again, they stay one entry with the same place.
    bool isWrittenInPlace(std::size_t index) const {
        const std::string& role = tree_.objects[index].role;
        return role == "tab" || role == "button" || role == "textbox";
    }

    // Writes entry index again from its object, keeping the entry it sits in.
    void rewrite(std::size_t index) {
        AccessibleObject& accessible = tree_.objects[index];
        const Object& object = *room_.sources[index];
        if (accessible.role == "tabpanel") {
            object.writeFullName(scratch_);
            for (const auto& [mainGroup, subGroup] : items_.linkedGroups)
                if (equalsNoCase(subGroup, scratch_)) writePanelLabel(mainGroup, accessible);
            return;
        }
        std::string parent = std::move(accessible.parent);
        count_ = index;
        if (itemCodeOf(object))
            addItem(object, none);
        else if (object.is(classes::button))
            addHostButton(object, none);
        else if (object.is(classes::field))
            addField(object, none);
        else
            addPictureButton(object, none);
        tree_.objects[index].parent = std::move(parent);
    }

    // The library takes an item out of the tab stops by its name or by its group's.
    bool isOffTabStops(const Object& item) {
        if (items_.offTabStops.empty()) return false;
        for (const Object* holder = &item; holder != nullptr && holder->parent != nullptr; holder = holder->parent) {
            holder->writeFullName(scratch_);
            for (const std::string& off : items_.offTabStops)
                if (equalsNoCase(off, scratch_)) return true;
        }
        return false;
    }

    const std::string* activeNameOf(std::string_view groupName) const {
        for (const auto& [group, item] : items_.activeItems)
            if (equalsNoCase(group, groupName)) return &item;
        return nullptr;
    }

    const Object* activeItemOf(const std::string& groupName) const {
        const std::string* name = activeNameOf(groupName);
        return name == nullptr ? nullptr : form_.find(*name);
    }

    bool isActive(const Object& item) {
        if (item.parent == nullptr) return false;
        item.parent->writeFullName(scratch_);
        const std::string* active = activeNameOf(scratch_);
        return active != nullptr && equalsNoCase(*active, item.name);
    }

    // The host's focus, or the library's record of it while the host's rests on an item (or
    // nowhere); a field of a table frame's row template stands for the current row.
    void writeFocus(std::string& focusId) {
        focusId.clear();
        const Object* focus = form_.focus();
        if ((focus == nullptr || itemCodeOf(*focus)) && !items_.focusItem.empty())
            focus = form_.find(items_.focusItem);
        if (focus == nullptr) return;
        for (const Object* holder = focus; holder != nullptr; holder = holder->parent) {
            if (!holder->is(classes::tableFrame)) continue;
            holder->writeFullName(focusId);
            if (holder->tableFrame.currentRow >= 0) {
                focusId.push_back('/');
                appendNumber(static_cast<std::size_t>(holder->tableFrame.currentRow), focusId);
            }
            return;
        }
        focus->writeFullName(scratch_);
        for (const AccessibleObject& accessible : tree_.objects)
            if (accessible.id == scratch_) {
                focusId.assign(scratch_);
                return;
            }
    }

    FormInstance& form_;
    const FormItemState& items_;
    AccessibleTree& tree_;
    DescribingRoom& room_;
    std::size_t count_ = 0;
    std::string& scratch_;  // a full name being compared
    std::vector<std::size_t>& shownColumns_;
};

}  // namespace

void describeInto(FormInstance& form, const FormItemState& items, AccessibleTree& tree, DescribingRoom& room) {
    TreeBuilder(form, items, tree, room).build();
}

bool describeChanges(FormInstance& form, const FormItemState& before, const FormItemState& items,
                     const std::vector<const Object*>& changed, AccessibleTree& tree, DescribingRoom& room) {
    return TreeBuilder(form, items, tree, room).update(before, changed);
}

AccessibleTree accessibleTreeOf(FormInstance& form, const FormItemState& items) {
    AccessibleTree tree;
    DescribingRoom room;
    describeInto(form, items, tree, room);
    return tree;
}

std::string accessibleTreeJson(std::uint16_t window, const AccessibleTree& tree) {
    std::string json;
    writeAccessibleTree(window, tree, json);
    return json;
}

void itemStateOf(Runtime& runtime, FormInstance& form, FormItemState& items) {
    ModuleRegistry& modules = runtime.modules();
    // Only a library already open is asked: borrowing its instance then runs no open step.
    if (modules.useCount(itemLibrary) > 0) {
        ModuleInstance* library = modules.acquire(itemLibrary);
        if (const auto* report = dynamic_cast<const StateReport*>(library)) {
            report->writeItemState(form.windowHandle(), items);
            modules.release(itemLibrary);
            return;
        }
        modules.release(itemLibrary);
    }
    items = FormItemState();
}

}  // namespace host::desk
