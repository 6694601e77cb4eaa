#include "host/desk/protocol/AccessibleTree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

#include "host/api/Geometry.h"
#include "host/api/Text.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "host/runtime/objects/TextView.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/TextView.h"
#include "host/services/ModuleRegistry.h"

namespace host::desk {

namespace {

// An item is a bitmap named with "ovx" and a three-digit code; codes above 500 latch (tabs).
constexpr std::string_view itemPrefix = "ovx";
constexpr int latchingAbove = 500;
constexpr std::string_view itemLibrary = "olva_Lib";
constexpr std::string_view sideTabs = "side tabs";
constexpr std::string_view panelMark = "#panel";  // after a linked sub-group's full name, its panel's id

std::optional<int> itemCodeOf(const Object& object) {
    if (!object.is(ObjectClass::bitmap)) return std::nullopt;
    // Looked for without regard to case, in place: this runs for every object of every frame.
    const std::string_view name = object.name();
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
    for (const auto& child : object.children()) {
        if (child->is(ObjectClass::text) && !isOneLineEmpty(child->text())) {
            if (!label.empty()) label.push_back(' ');
            appendOneLine(child->text(), label);
        }
        collectLabel(*child, label);
    }
}

void writeLabel(const Object& object, std::string& label) {
    label.clear();
    collectLabel(object, label);
    if (label.empty()) label.assign(object.accessibleName());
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
    accessible.x = pageRect.x / twipsPerPixel;
    accessible.y = pageRect.y / twipsPerPixel;
    accessible.width = pageRect.width / twipsPerPixel;
    accessible.height = pageRect.height / twipsPerPixel;
}

// The UTF-16 code units the page counts for the first bytes of a UTF-8 text: a character of
// four bytes is two of them, any other one.
std::int32_t utf16Length(std::string_view text, std::int64_t bytes) {
    const std::size_t end = static_cast<std::size_t>(std::clamp<std::int64_t>(bytes, 0, static_cast<std::int64_t>(text.size())));
    // Without a branch, so that the compiler counts many bytes at a time: the cursor of a long
    // note stands thousands of bytes in, and every key counts them again.
    std::int32_t units = 0;
    for (std::size_t index = 0; index < end; ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        units += static_cast<std::int32_t>((byte & 0xC0) != 0x80) + static_cast<std::int32_t>(byte >= 0xF0);
    }
    return units;
}

// A textbox's value is the field's text exactly, its line breaks as the page writes them.
void writeTextboxValue(std::string_view text, std::string& value) {
    value.assign(text);
    for (std::size_t at = value.find('\r'); at != std::string::npos; at = value.find('\r', at + 1)) value[at] = '\n';
}

// The angle of a hand from twelve o'clock, clockwise, in turns.
double turnsOf(const LineData& hand) {
    const double dx = hand.end.x() - hand.start.x();
    const double dy = hand.end.y() - hand.start.y();
    const double turns = std::atan2(dx, -dy) / (2 * std::numbers::pi);
    return turns < 0 ? turns + 1 : turns;
}

// The time two hands from one centre show, the longer the minutes, appended as " 10:20";
// nothing for a picture without two such hands.
void appendTimeShownBy(const Object& face, std::string& name) {
    const LineData* hands[2] = {nullptr, nullptr};
    std::size_t count = 0;
    for (const auto& child : face.children()) {
        const auto* line = child->as<LineObject>();
        if (line == nullptr) continue;
        if (count == 2) return;
        hands[count++] = &line->line();
    }
    if (count != 2 || hands[0]->start != hands[1]->start) return;
    const auto length = [](const LineData* hand) {
        return std::hypot(hand->end.x() - hand->start.x(), hand->end.y() - hand->start.y());
    };
    if (length(hands[0]) < length(hands[1])) std::swap(hands[0], hands[1]);
    const int minutes = static_cast<int>(std::lround(turnsOf(*hands[0]) * 60)) % 60;
    // The hour hand stands past its hour by the minutes gone.
    int hours = static_cast<int>(std::lround(turnsOf(*hands[1]) * 12 - minutes / 60.0)) % 12;
    if (hours == 0) hours = 12;
    name.push_back(' ');
    appendNumber(static_cast<std::size_t>(hours), name);
    name.push_back(':');
    if (minutes < 10) name.push_back('0');
    appendNumber(static_cast<std::size_t>(minutes), name);
}

// The words of a group's place on the form: a row above or below the middle, or a column.
std::string_view placeOfGroup(const Object& box, const Object& page) {
    const Object* first = nullptr;
    const Object* second = nullptr;
    for (const auto& child : box.children()) {
        if (!latches(*child)) continue;
        (first == nullptr ? first : second) = child.get();
        if (second != nullptr) break;
    }
    const Rect rect = box.pageRect();
    const bool column = first != nullptr && second != nullptr ? first->rect().x == second->rect().x : rect.height > rect.width;
    if (column) return sideTabs;
    return rect.y + rect.height / 2 < page.rect().height / 2 ? "top tabs" : "bottom tabs";
}

bool actsOnClick(FormInstance& form, const Object& object) {
    for (std::string_view event : {"mouseClick", "mouseDown", "mouseUp"})
        if (form.methods().eventMethod(object, event) != nullptr) return true;
    return false;
}

// Describes the form into a tree kept from the last time: each object's entry is written over
// the one that stood in its place, so that a form described again and again makes its texts
// once. What each kind of object says is made in its own add function.
class TreeBuilder {
public:
    TreeBuilder(FormInstance& form, const FormItemState& items, const TextMeasure* measure, AccessibleTree& tree,
                DescribingRoom& room)
        : form_(form), items_(items), measure_(measure), tree_(tree), room_(room), scratch_(room.fullName),
          shownColumns_(room.columns) {}

    void build() {
        room_.sources.clear();
        walk(form_.page(), none);
        room_.sources.resize(count_, nullptr);
        leaveOutTextsThatRepeatButtons();
        tree_.objects.resize(count_);
        room_.sources.resize(count_);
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
        markCaretPlaces();
        // The library's default and tab stops reach every item; a group's tab that is on, the
        // tabs it turned on and off and the panels the tabs that are on name. (Its focus and
        // the item under a press reach no entry: the focus is written anew below.)
        const bool everyItem = before.offTabStops != items_.offTabStops || before.defaultItem != items_.defaultItem ||
                               before.defaultShown != items_.defaultShown;
        const bool tabsTurned = before.activeItems != items_.activeItems;
        for (std::size_t index = 0; index < tree_.objects.size() && (everyItem || tabsTurned); ++index) {
            const Object* source = room_.sources[index];
            if (isRole(tree_.objects[index].role, "tabpanel") && tabsTurned) room_.marked[index] = 1;
            if (everyItem && source != nullptr && itemCodeOf(*source)) room_.marked[index] = 1;
        }
        if (tabsTurned) markTurnedTabs(before.activeItems, items_.activeItems);
        for (std::size_t index = 0; index < tree_.objects.size(); ++index)
            if (room_.marked[index] && !rewrite(index)) return false;
        writeFocus(tree_.focus);
        return true;
    }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // The next entry of the tree, emptied, its texts keeping their room.
    AccessibleObject& nextEntry() {
        if (count_ == tree_.objects.size()) tree_.objects.emplace_back();
        AccessibleObject& entry = tree_.objects[count_++];
        for (std::string* text : {&entry.role, &entry.name, &entry.value, &entry.labelledBy}) text->clear();
        if (!rewriting_) {
            entry.id.clear();
            entry.parent.clear();
        }
        entry.x = entry.y = entry.width = entry.height = 0;
        entry.selected = entry.isDefault = entry.multiline = entry.pointerOnly = entry.vertical = entry.spaceClicks = false;
        entry.currentBegin = entry.currentEnd = 0;
        entry.cursor = entry.marker = 0;
        entry.caretPlace.reset();
        return entry;
    }

    // parent: the index of the entry it sits in, or none.
    std::size_t add(const Object& object, std::string_view role, std::size_t parent) {
        const std::size_t index = count_;
        AccessibleObject& accessible = nextEntry();
        if (room_.sources.size() <= index) room_.sources.resize(index + 1, nullptr);
        room_.sources[index] = &object;
        if (!rewriting_) object.writeFullName(accessible.id);
        accessible.role.assign(role);
        if (parent != none) accessible.parent.assign(tree_.objects[parent].id);
        place(accessible, object.pageRect());
        return index;
    }
    AccessibleObject& entry(std::size_t index) { return tree_.objects[index]; }

    void walk(const Object& container, std::size_t parent) {
        for (const auto& child : container.children()) visit(*child, parent);
    }

    void visit(const Object& object, std::size_t parent) {
        if (object.is(ObjectClass::line)) return;
        if (const std::optional<int> code = itemCodeOf(object)) return addItem(object, *code, parent);
        if (object.is(ObjectClass::button)) return addHostButton(object, parent);
        if (const auto* field = object.as<FieldObject>()) return addField(*field, parent);
        if (const auto* frame = object.as<TableFrameObject>()) return addTableFrame(*frame, parent);
        if (object.is(ObjectClass::text)) return addText(object, parent);
        if (object.is(ObjectClass::bitmap)) {
            if (actsOnClick(form_, object)) return addPictureButton(object, parent);
            if (!object.accessibleName().empty()) addImage(object, parent);
        }
        if (object.is(ObjectClass::box) && holdsTabs(object)) return addTabList(object, parent);
        walk(object, parent);
    }

    static bool holdsTabs(const Object& box) {
        for (const auto& child : box.children())
            if (latches(*child)) return true;
        return false;
    }

    void addItem(const Object& item, int code, std::size_t parent) {
        const bool tab = code > latchingAbove;
        AccessibleObject& accessible = entry(add(item, tab ? "tab" : "button", parent));
        writeLabel(item, accessible.name);
        // An item with no words (a blank tab past the end of its group's labels) shows a
        // person nothing to choose.
        if (accessible.name.empty()) {
            --count_;
            return;
        }
        accessible.pointerOnly = !item.tabStop() || isOffTabStops(item);
        if (tab) {
            accessible.selected = isActive(item);
        } else {
            accessible.isDefault = items_.defaultShown && equalsNoCase(items_.defaultItem, item.name());
        }
    }

    void addHostButton(const Object& button, std::size_t parent) {
        AccessibleObject& accessible = entry(add(button, "button", parent));
        writeLabel(button, accessible.name);
        accessible.pointerOnly = !button.tabStop();
        accessible.spaceClicks = true;
    }

    void addPictureButton(const Object& picture, std::size_t parent) {
        AccessibleObject& accessible = entry(add(picture, "button", parent));
        accessible.name.assign(picture.accessibleName());
        accessible.pointerOnly = !picture.tabStop();
    }

    void addImage(const Object& picture, std::size_t parent) {
        AccessibleObject& accessible = entry(add(picture, "img", parent));
        accessible.name.assign(picture.accessibleName());
        appendTimeShownBy(picture, accessible.name);
    }

    void addField(const FieldObject& field, std::size_t parent) {
        AccessibleObject& accessible = entry(add(field, "textbox", parent));
        if (field.field().label.empty())
            accessible.name.assign(field.accessibleName());
        else
            appendOneLine(field.field().label, accessible.name);
        writeTextboxValue(field.text(), accessible.value);
        accessible.multiline = field.field().memo;
        accessible.cursor = utf16Length(field.text(), field.cursorPosition());
        accessible.marker = field.markerPosition() == field.cursorPosition() ? accessible.cursor
                                                                          : utf16Length(field.text(), field.markerPosition());
        if (hasCaretPlace(field)) {
            // Assigned, not emplaced: clang 14 takes the nested aggregate for one without a
            // default constructor.
            accessible.caretPlace = AccessibleObject::CaretPlace{};
            writeCaretPlace(field, *accessible.caretPlace);
        }
    }

    bool hasCaretPlace(const Object& field) const { return measure_ != nullptr && &field == form_.focus(); }

    void writeCaretPlace(const Object& field, AccessibleObject::CaretPlace& place) const {
        // Where the cursor shows: in a composition, the input method's, where its candidates open.
        const TextView view = TextView::asShown(field, *measure_);
        const Caret caret = view.marks(field).cursor;
        place.x = view.caretX(caret);
        place.y = view.lineTop(view.layout().lineOf(caret));
        place.height = view.layout().pitch();
        place.right = view.box().right();
        place.fontFamily.assign(field.font().family);
        constexpr double twipsPerPoint = 20;
        place.fontPixels = (field.font().size > 0 ? field.font().size : 8) * twipsPerPoint / twipsPerPixel;
        place.bold = field.font().bold;
        place.color = field.font().color;
    }

    void addText(const Object& text, std::size_t parent) {
        if (isOneLineEmpty(text.text())) return;
        AccessibleObject& accessible = entry(add(text, "text", parent));
        writeLines(text.text(), accessible.value);
        // What the form marks in a text it shows (the calendar's today) is its selection.
        if (text.hasSelection() && text.selectionEnd() <= accessible.value.size()) {
            accessible.currentBegin = utf16Length(accessible.value, text.selectionBegin());
            accessible.currentEnd = utf16Length(accessible.value, text.selectionEnd());
        }
    }

    // A text beside a button that says what the button's name says is the button's label,
    // read with the button already. The entries after one left out move up, with their sources.
    void leaveOutTextsThatRepeatButtons() {
        std::size_t kept = 0;
        for (std::size_t index = 0; index < count_; ++index) {
            if (!repeatsAButton(tree_.objects[index])) {
                if (kept != index) {
                    std::swap(tree_.objects[kept], tree_.objects[index]);
                    room_.sources[kept] = room_.sources[index];
                }
                ++kept;
            }
        }
        count_ = kept;
    }

    bool repeatsAButton(const AccessibleObject& text) {
        if (!isRole(text.role, "text")) return false;
        room_.words.clear();
        appendOneLine(text.value, room_.words);
        for (std::size_t index = 0; index < count_; ++index) {
            const AccessibleObject& button = tree_.objects[index];
            if (isRole(button.role, "button") && equalsNoCase(button.name, room_.words)) return true;
        }
        return false;
    }

    // The rows of a table frame as options, named by the values its row template shows.
    void addTableFrame(const TableFrameObject& frame, std::size_t parent) {
        const std::size_t list = add(frame, "listbox", parent);
        entry(list).name.assign(frame.accessibleName());
        const Object* record = nullptr;
        for (const auto& child : frame.children())
            if (child->is(ObjectClass::record)) record = child.get();
        if (record == nullptr) return;
        shownColumns_.clear();
        for (const auto& child : record->children()) {
            const auto* field = child->as<FieldObject>();
            if (field == nullptr) continue;
            const std::vector<std::string>& columns = frame.tableFrame().columns;
            for (std::size_t column = 0; column < columns.size(); ++column)
                if (equalsNoCase(columns[column], field->tableState.binding.fieldName)) shownColumns_.push_back(column);
        }
        const Rect recordRect = record->pageRect();
        const Rect frameRect = frame.pageRect();
        const std::vector<TableRow>& rows = frame.tableFrame().rows;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (room_.sources.size() <= count_) room_.sources.resize(count_ + 1, nullptr);
            room_.sources[count_] = nullptr;
            AccessibleObject& option = nextEntry();
            const std::string& listId = entry(list).id;
            option.id.assign(listId).push_back('/');
            appendNumber(index, option.id);
            option.role.assign("option");
            option.parent.assign(listId);
            option.selected = static_cast<std::int32_t>(index) == frame.tableFrame().currentRow;
            for (std::size_t column : shownColumns_) {
                if (column >= rows[index].values.size()) continue;
                const std::string value = rows[index].values[column].toText();
                if (isOneLineEmpty(value)) continue;
                if (!option.name.empty()) option.name += ", ";
                appendOneLine(value, option.name);
            }
            // A row the frame shows is where its copy is drawn; one scrolled out of it lies on
            // the frame's lower edge, with no height.
            const auto shown = static_cast<std::int32_t>(index) - frame.tableFrame().topRow;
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
            entry(panel).id.append(panelMark);
            writePanelLabel(mainGroup, entry(panel));
            listParent = panel;
        }
        const std::size_t list = add(box, "tablist", listParent);
        AccessibleObject& accessible = entry(list);
        const std::string_view where = placeOfGroup(box, form_.page());
        if (box.accessibleName().empty()) {
            accessible.name.assign(form_.title()).push_back(' ');
            accessible.name.append(where);
        } else {
            accessible.name.assign(box.accessibleName());
        }
        accessible.vertical = where == sideTabs;
        // Two lists of one name are told apart by a number, from 2 on, in the order they come.
        for (std::size_t index = 0; index < list; ++index) {
            const AccessibleObject& other = tree_.objects[index];
            if (isRole(other.role, "tablist") && other.name == accessible.name) {
                accessible.name.push_back(' ');
                appendNumber(static_cast<std::size_t>(++sameNames_), accessible.name);
            }
        }
        walk(box, list);
    }

    // A linked sub-group's panel is labelled by the main group's tab that is on.
    void writePanelLabel(const std::string& mainGroup, AccessibleObject& panel) {
        panel.labelledBy.clear();
        if (const Object* mainTab = activeItemOf(mainGroup)) mainTab->writeFullName(panel.labelledBy);
    }

    static std::size_t objectsBelow(const Object& container) {
        std::size_t count = container.children().size();
        for (const auto& child : container.children()) count += objectsBelow(*child);
        return count;
    }

    // The entry a change of object reaches: its own, or for a text inside an item or a button
    // (its label) theirs; none when the change may add or take away an entry.
    // A clock's hand reaches its face's entry, whose name reads the hands' time.
    std::size_t entryReachedBy(const Object& object) const {
        const std::size_t own = entryOf(object);
        if (own != none) return isWrittenInPlace(own) ? own : none;
        if (object.is(ObjectClass::line) && object.parent() != nullptr) {
            const std::size_t face = entryOf(*object.parent());
            return face != none && isRole(tree_.objects[face].role, "img") ? face : none;
        }
        if (!object.is(ObjectClass::text) || isOneLineEmpty(object.text())) return none;
        for (const Object* holder = object.parent(); holder != nullptr; holder = holder->parent()) {
            const std::size_t index = entryOf(*holder);
            if (index == none) continue;
            // A picture's own texts are entries beside it, not its name.
            return isWrittenInPlace(index) && !isRole(tree_.objects[index].role, "img") ? index : none;
        }
        return none;
    }

    // The textboxes whose cursor place comes or goes: one that has it and is to have it no
    // more (the focus moved, or the place is no longer asked for), and the focused field that
    // is to have it. (A place that moves moves with a change the field marks.)
    void markCaretPlaces() {
        for (std::size_t index = 0; index < tree_.objects.size(); ++index) {
            if (!tree_.objects[index].caretPlace) continue;
            const Object* source = room_.sources[index];
            if (source == nullptr || !hasCaretPlace(*source)) room_.marked[index] = 1;
        }
        const Object* focus = form_.focus();
        if (focus == nullptr || !focus->is(ObjectClass::field) || !hasCaretPlace(*focus)) return;
        const std::size_t index = entryOf(*focus);
        if (index != none && !tree_.objects[index].caretPlace) room_.marked[index] = 1;
    }

    using ActiveItems = std::vector<std::pair<std::string, std::string>>;

    // The tabs that are on in one state and not in the other. The library lists its groups in
    // one order, each once: when both states list the same groups, the tabs turned are the
    // items that differ at one place.
    void markTurnedTabs(const ActiveItems& before, const ActiveItems& after) {
        if (!listSameGroups(before, after)) {
            markTabsNoLongerOn(before, after);
            markTabsNoLongerOn(after, before);
            return;
        }
        for (std::size_t index = 0; index < before.size(); ++index) {
            if (equalsNoCase(before[index].second, after[index].second)) continue;
            markTabNamed(before[index].second);
            markTabNamed(after[index].second);
        }
    }

    static bool listSameGroups(const ActiveItems& before, const ActiveItems& after) {
        if (before.size() != after.size()) return false;
        for (std::size_t index = 0; index < before.size(); ++index)
            if (before[index].first != after[index].first) return false;
        return true;
    }

    // The tabs of from that are no longer on in to.
    void markTabsNoLongerOn(const ActiveItems& from, const ActiveItems& to) {
        for (const auto& turned : from) {
            const std::string& item = turned.second;
            const auto still = std::find_if(to.begin(), to.end(), [&](const auto& entry) {
                return equalsNoCase(entry.first, turned.first) && equalsNoCase(entry.second, item);
            });
            if (still == to.end()) markTabNamed(item);
        }
    }

    void markTabNamed(const std::string& name) {
        // A tab turned is most often drawn again, and so marked already: names are unique in a
        // form, so a marked tab of that name is the one.
        for (std::size_t index = 0; index < room_.marked.size(); ++index) {
            const Object* source = room_.sources[index];
            if (room_.marked[index] && source != nullptr && isRole(tree_.objects[index].role, "tab") &&
                equalsNoCase(source->name(), name))
                return;
        }
        if (const Object* tab = form_.find(name)) {
            const std::size_t index = entryOf(*tab);
            if (index != none) room_.marked[index] = 1;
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
        return isRole(role, "tab") || isRole(role, "button") || isRole(role, "textbox") || isRole(role, "img");
    }

    // Writes entry index again from its object, keeping the entry it sits in; false when the
    // entry cannot stay as one: an item whose label went, a button renamed (a text beside it
    // may come to repeat its name, or stop).
    bool rewrite(std::size_t index) {
        AccessibleObject& accessible = tree_.objects[index];
        const Object& object = *room_.sources[index];
        if (isRole(accessible.role, "tabpanel")) {
            // Its id is its box's full name and the mark of a panel.
            scratch_.assign(accessible.id, 0, accessible.id.size() - panelMark.size());
            for (const auto& [mainGroup, subGroup] : items_.linkedGroups)
                if (equalsNoCase(subGroup, scratch_)) writePanelLabel(mainGroup, accessible);
            return true;
        }
        const bool button = isRole(accessible.role, "button");
        const bool image = isRole(accessible.role, "img");
        if (button) room_.words.assign(accessible.name);
        // An object keeps its full name and its place in the tree for its life: the entry keeps
        // its id and the entry it sits in.
        count_ = index;
        rewriting_ = true;
        if (const std::optional<int> code = itemCodeOf(object))
            addItem(object, *code, none);
        else if (object.is(ObjectClass::button))
            addHostButton(object, none);
        else if (const auto* field = object.as<FieldObject>())
            addField(*field, none);
        else if (image)
            addImage(object, none);
        else
            addPictureButton(object, none);
        rewriting_ = false;
        if (count_ != index + 1) return false;
        return !button || tree_.objects[index].name == room_.words;
    }

    // The library takes an item out of the tab stops by its name or by its group's.
    bool isOffTabStops(const Object& item) {
        if (items_.offTabStops.empty()) return false;
        for (const Object* holder = &item; holder != nullptr && holder->parent() != nullptr; holder = holder->parent()) {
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

    // Object names are unique in a form: only a group whose active item has the item's name
    // can be its own, and only then is the group's full name made to tell.
    bool isActive(const Object& item) {
        if (item.parent() == nullptr) return false;
        bool groupNamed = false;
        for (const auto& [group, active] : items_.activeItems) {
            if (!equalsNoCase(active, item.name())) continue;
            if (!groupNamed) item.parent()->writeFullName(scratch_);
            groupNamed = true;
            if (equalsNoCase(group, scratch_)) return true;
        }
        return false;
    }

    // The host's focus, or the library's record of it while the host's rests on an item (or
    // nowhere); a field of a table frame's row template stands for the current row.
    void writeFocus(std::string& focusId) {
        focusId.clear();
        const Object* focus = form_.focus();
        // Names are unique in a form: a host focus of the library's focus item's name is it.
        if (!items_.focusItem.empty() &&
            (focus == nullptr || (!equalsNoCase(focus->name(), items_.focusItem) && itemCodeOf(*focus))))
            focus = form_.find(items_.focusItem);
        if (focus == nullptr) return;
        for (const Object* holder = focus; holder != nullptr; holder = holder->parent()) {
            const auto* frame = holder->as<TableFrameObject>();
            if (frame == nullptr) continue;
            frame->writeFullName(focusId);
            if (frame->tableFrame().currentRow >= 0) {
                focusId.push_back('/');
                appendNumber(static_cast<std::size_t>(frame->tableFrame().currentRow), focusId);
            }
            return;
        }
        // The entry made from the focus under its own name (a tab list's panel is made from
        // the same box, under another).
        for (std::size_t index = 0; index < tree_.objects.size(); ++index)
            if (room_.sources[index] == focus && !isRole(tree_.objects[index].role, "tabpanel")) {
                focusId.assign(tree_.objects[index].id);
                return;
            }
    }

    FormInstance& form_;
    const FormItemState& items_;
    const TextMeasure* measure_;
    AccessibleTree& tree_;
    DescribingRoom& room_;
    std::size_t count_ = 0;
    int sameNames_ = 1;
    bool rewriting_ = false;  // an entry is being written again from the object it was made from
    std::string& scratch_;  // a full name being compared
    std::vector<std::size_t>& shownColumns_;
};

}  // namespace

void describeInto(FormInstance& form, const FormItemState& items, const TextMeasure* measure, AccessibleTree& tree,
                  DescribingRoom& room) {
    TreeBuilder(form, items, measure, tree, room).build();
}

bool describeChanges(FormInstance& form, const FormItemState& before, const FormItemState& items,
                     const TextMeasure* measure, const std::vector<const Object*>& changed, AccessibleTree& tree,
                     DescribingRoom& room) {
    return TreeBuilder(form, items, measure, tree, room).update(before, changed);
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
