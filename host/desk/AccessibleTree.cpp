#include "host/desk/AccessibleTree.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <nlohmann/json.hpp>

#include "host/api/Geometry.h"
#include "host/api/Text.h"
#include "host/runtime/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/TextView.h"
#include "host/services/ModuleRegistry.h"

namespace host::desk {

namespace {

// An item is a bitmap named with "ovx" and a three-digit code; codes above 500 latch (tabs).
constexpr std::string_view itemPrefix = "ovx";
constexpr int latchingAbove = 500;
constexpr std::string_view itemLibrary = "olva_Lib";

std::optional<int> itemCodeOf(const Object& object) {
    if (!object.is(classes::bitmap)) return std::nullopt;
    const std::string name = lower(object.name);
    const std::size_t at = name.find(itemPrefix);
    if (at == std::string::npos || name.size() < at + itemPrefix.size() + 3) return std::nullopt;
    int code = 0;
    for (std::size_t index = at + itemPrefix.size(); index < at + itemPrefix.size() + 3; ++index) {
        if (name[index] < '0' || name[index] > '9') return std::nullopt;
        code = code * 10 + (name[index] - '0');
    }
    return code;
}

bool latches(const Object& object) {
    auto code = itemCodeOf(object);
    return code && *code > latchingAbove;
}

// A text as one line: its line breaks become spaces, and runs of spaces one.
std::string oneLine(std::string_view text) {
    std::string line;
    for (char character : text) {
        const bool space = character == '\r' || character == '\n' || character == ' ' || character == '\t';
        if (space) {
            if (!line.empty() && line.back() != ' ') line.push_back(' ');
        } else {
            line.push_back(character);
        }
    }
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// The texts inside an object, as a person reads its label.
void collectLabel(const Object& object, std::string& label) {
    for (const auto& child : object.children) {
        if (child->is(classes::text)) {
            const std::string line = oneLine(child->text);
            if (line.empty()) continue;
            if (!label.empty()) label.push_back(' ');
            label += line;
        }
        collectLabel(*child, label);
    }
}

std::string labelOf(const Object& object) {
    std::string label;
    collectLabel(object, label);
    return label.empty() ? object.accessibleName : label;
}

// A text with its lines as lines, without the blank lines at its end.
std::string lines(std::string_view text) {
    std::string shown(text);
    for (char& character : shown)
        if (character == '\r') character = '\n';
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
    return shown;
}

void place(AccessibleObject& accessible, const Rect& pageRect) {
    accessible.x = pageRect.x / twipsPerPixel;
    accessible.y = pageRect.y / twipsPerPixel;
    accessible.width = pageRect.width / twipsPerPixel;
    accessible.height = pageRect.height / twipsPerPixel;
}

// The number of UTF-16 units the page counts for the first bytes of a UTF-8 text.
std::int32_t utf16Length(std::string_view text, std::size_t bytes) {
    std::int32_t units = 0;
    for (std::size_t index = 0; index < bytes && index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if ((byte & 0xc0) == 0x80) continue;
        units += byte >= 0xf0 ? 2 : 1;
    }
    return units;
}

// The angle of a hand from twelve o'clock, clockwise, in turns.
double turnsOf(const LineData& hand) {
    const double dx = hand.end.x() - hand.start.x();
    const double dy = hand.end.y() - hand.start.y();
    const double turns = std::atan2(dx, -dy) / (2 * std::numbers::pi);
    return turns < 0 ? turns + 1 : turns;
}

// The time two hands from one centre show, the longer the minutes, as "10:20"; nothing for a
// picture without two such hands.
std::optional<std::string> timeShownBy(const Object& face) {
    std::vector<const LineData*> hands;
    for (const auto& child : face.children)
        if (child->is(classes::line)) hands.push_back(&child->line);
    if (hands.size() != 2 || hands[0]->start != hands[1]->start) return std::nullopt;
    const auto length = [](const LineData* hand) {
        return std::hypot(hand->end.x() - hand->start.x(), hand->end.y() - hand->start.y());
    };
    if (length(hands[0]) < length(hands[1])) std::swap(hands[0], hands[1]);
    const int minutes = static_cast<int>(std::lround(turnsOf(*hands[0]) * 60)) % 60;
    // The hour hand stands past its hour by the minutes gone.
    int hours = static_cast<int>(std::lround(turnsOf(*hands[1]) * 12 - minutes / 60.0)) % 12;
    if (hours == 0) hours = 12;
    return std::to_string(hours) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes);
}

// The words of a group's place on the form: a row above or below the middle, or a column.
std::string placeOfGroup(const Object& box, const Object& page) {
    const Object* first = nullptr;
    const Object* second = nullptr;
    for (const auto& child : box.children) {
        if (!latches(*child)) continue;
        (first == nullptr ? first : second) = child.get();
        if (second != nullptr) break;
    }
    const Rect rect = box.pageRect();
    const bool column = first != nullptr && second != nullptr ? first->rect.x == second->rect.x : rect.height > rect.width;
    if (column) return "side tabs";
    return rect.y + rect.height / 2 < page.rect.height / 2 ? "top tabs" : "bottom tabs";
}

bool actsOnClick(FormInstance& form, const Object& object) {
    for (std::string_view event : {"mouseClick", "mouseDown", "mouseUp"})
        if (form.methods().eventMethod(object, event) != nullptr) return true;
    return false;
}

// The UTF-16 code units of a UTF-8 text up to a byte offset: a character of four bytes is two
// of them, any other one.
std::int32_t utf16Offset(std::string_view text, std::int32_t offset) {
    const std::size_t end = std::min(text.size(), static_cast<std::size_t>(std::max(0, offset)));
    std::int32_t units = 0;
    for (std::size_t index = 0; index < end; ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if ((byte & 0xC0) == 0x80) continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// A textbox's value is the field's text exactly, its line breaks as the page writes them.
std::string textboxValue(std::string_view text) {
    std::string value(text);
    std::replace(value.begin(), value.end(), '\r', '\n');
    return value;
}

class TreeBuilder {
public:
    TreeBuilder(FormInstance& form, const FormItemState& items, const TextMeasure* measure)
        : form_(form), items_(items), measure_(measure) {}

    AccessibleTree build() {
        walk(form_.page(), "");
        leaveOutTextsThatRepeatButtons();
        tree_.focus = focusId();
        return std::move(tree_);
    }

private:
    AccessibleObject& add(const Object& object, std::string role, std::string parent) {
        AccessibleObject& accessible = tree_.objects.emplace_back();
        accessible.id = object.fullName();
        accessible.role = std::move(role);
        accessible.parent = std::move(parent);
        place(accessible, object.pageRect());
        return accessible;
    }

    void walk(const Object& container, const std::string& parent) {
        for (const auto& child : container.children) visit(*child, parent);
    }

    void visit(const Object& object, const std::string& parent) {
        if (object.is(classes::line)) return;
        if (itemCodeOf(object)) return addItem(object, parent);
        if (object.is(classes::button)) {
            addButton(object, parent, labelOf(object));
            tree_.objects.back().spaceClicks = true;
            return;
        }
        if (object.is(classes::field)) return addField(object, parent);
        if (object.is(classes::tableFrame)) return addTableFrame(object, parent);
        if (object.is(classes::text)) return addText(object, parent);
        if (object.is(classes::bitmap)) {
            if (actsOnClick(form_, object)) return addButton(object, parent, object.accessibleName);
            if (!object.accessibleName.empty()) {
                std::optional<std::string> time = timeShownBy(object);
                add(object, "img", parent).name = object.accessibleName + (time ? " " + *time : "");
            }
        }
        if (object.is(classes::box) && holdsTabs(object)) return addTabList(object, parent);
        walk(object, parent);
    }

    static bool holdsTabs(const Object& box) {
        for (const auto& child : box.children)
            if (latches(*child)) return true;
        return false;
    }

    void addItem(const Object& item, const std::string& parent) {
        const bool tab = latches(item);
        // An item with no words (a blank tab past the end of its group's labels) shows a
        // person nothing to choose.
        std::string name = labelOf(item);
        if (name.empty()) return;
        AccessibleObject& accessible = add(item, tab ? "tab" : "button", parent);
        accessible.name = std::move(name);
        accessible.pointerOnly = !item.tabStop || isOffTabStops(item);
        if (tab) {
            accessible.selected = isActive(item);
        } else {
            accessible.isDefault = items_.defaultShown && equalsNoCase(items_.defaultItem, item.name);
        }
    }

    void addButton(const Object& object, const std::string& parent, std::string name) {
        AccessibleObject& accessible = add(object, "button", parent);
        accessible.name = std::move(name);
        accessible.pointerOnly = !object.tabStop;
    }

    void addField(const Object& field, const std::string& parent) {
        AccessibleObject& accessible = add(field, "textbox", parent);
        accessible.name = field.field.label.empty() ? field.accessibleName : oneLine(field.field.label);
        accessible.value = textboxValue(field.text);
        accessible.multiline = field.field.memo;
        accessible.cursor = utf16Offset(field.text, field.cursorPosition);
        accessible.marker = utf16Offset(field.text, field.markerPosition);
        if (&field == form_.focus() && measure_ != nullptr) accessible.caretPlace = caretPlaceOf(field);
    }

    AccessibleObject::CaretPlace caretPlaceOf(const Object& field) const {
        const TextView view(field, *measure_);
        const Caret caret{std::min(field.text.size(), static_cast<std::size_t>(std::max(0, field.cursorPosition))),
                          field.cursorAtLineEnd};
        AccessibleObject::CaretPlace place;
        place.x = view.caretX(caret);
        place.y = view.lineTop(view.layout().lineOf(caret));
        place.height = view.layout().pitch();
        place.right = view.box().right();
        place.fontFamily = field.font.family;
        constexpr double twipsPerPoint = 20;
        place.fontPixels = (field.font.size > 0 ? field.font.size : 8) * twipsPerPoint / twipsPerPixel;
        place.bold = field.font.bold;
        place.color = field.font.color;
        return place;
    }

    void addText(const Object& text, const std::string& parent) {
        if (oneLine(text.text).empty()) return;
        AccessibleObject& accessible = add(text, "text", parent);
        accessible.value = lines(text.text);
        // What the form marks in a text it shows (the calendar's today) is its selection.
        if (text.hasSelection() && text.selectionEnd() <= accessible.value.size()) {
            accessible.currentBegin = utf16Length(accessible.value, text.selectionBegin());
            accessible.currentEnd = utf16Length(accessible.value, text.selectionEnd());
        }
    }

    // A text beside a button that says what the button's name says is the button's label,
    // read with the button already.
    void leaveOutTextsThatRepeatButtons() {
        std::erase_if(tree_.objects, [&](const AccessibleObject& text) {
            if (text.role != "text") return false;
            const std::string words = oneLine(text.value);
            return std::any_of(tree_.objects.begin(), tree_.objects.end(), [&](const AccessibleObject& button) {
                return button.role == "button" && equalsNoCase(button.name, words);
            });
        });
    }

    // The rows of a table frame as options, named by the values its row template shows.
    void addTableFrame(const Object& frame, const std::string& parent) {
        AccessibleObject& list = add(frame, "listbox", parent);
        list.name = frame.accessibleName;
        const std::string listId = list.id;
        const Object* record = nullptr;
        for (const auto& child : frame.children)
            if (child->is(classes::record)) record = child.get();
        if (record == nullptr) return;
        std::vector<std::size_t> shownColumns;
        for (const auto& child : record->children) {
            if (!child->is(classes::field)) continue;
            const std::vector<std::string>& columns = frame.tableFrame.columns;
            for (std::size_t column = 0; column < columns.size(); ++column)
                if (equalsNoCase(columns[column], child->field.binding.fieldName)) shownColumns.push_back(column);
        }
        const Rect recordRect = record->pageRect();
        const Rect frameRect = frame.pageRect();
        const std::vector<TableRow>& rows = frame.tableFrame.rows;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            AccessibleObject& option = tree_.objects.emplace_back();
            option.id = listId + "/" + std::to_string(index);
            option.role = "option";
            option.parent = listId;
            option.selected = static_cast<std::int32_t>(index) == frame.tableFrame.currentRow;
            for (std::size_t column : shownColumns) {
                if (column >= rows[index].values.size()) continue;
                const std::string value = oneLine(rows[index].values[column].toText());
                if (value.empty()) continue;
                if (!option.name.empty()) option.name += ", ";
                option.name += value;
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

    void addTabList(const Object& box, const std::string& parent) {
        std::string listParent = parent;
        const std::string group = lower(box.fullName());
        for (const auto& [mainGroup, subGroup] : items_.linkedGroups) {
            if (subGroup != group) continue;
            const Object* mainTab = activeItemOf(mainGroup);
            AccessibleObject& panel = add(box, "tabpanel", parent);
            panel.id += "#panel";
            if (mainTab != nullptr) panel.labelledBy = mainTab->fullName();
            listParent = panel.id;
        }
        AccessibleObject& list = add(box, "tablist", listParent);
        list.name = box.accessibleName.empty() ? form_.title() + " " + placeOfGroup(box, form_.page()) : box.accessibleName;
        list.vertical = placeOfGroup(box, form_.page()) == "side tabs";
        for (const AccessibleObject& other : tree_.objects)
            if (&other != &list && other.role == "tablist" && other.name == list.name) list.name += " " + std::to_string(++sameNames_);
        walk(box, box.fullName());
    }

    // The library takes an item out of the tab stops by its name or by its group's.
    bool isOffTabStops(const Object& item) const {
        for (const Object* holder = &item; holder != nullptr && holder->parent != nullptr; holder = holder->parent) {
            const std::string fullName = holder->fullName();
            for (const std::string& off : items_.offTabStops)
                if (equalsNoCase(off, fullName)) return true;
        }
        return false;
    }

    const std::string* activeNameOf(const std::string& groupName) const {
        for (const auto& [group, item] : items_.activeItems)
            if (equalsNoCase(group, groupName)) return &item;
        return nullptr;
    }

    const Object* activeItemOf(const std::string& groupName) const {
        const std::string* name = activeNameOf(groupName);
        return name == nullptr ? nullptr : form_.find(*name);
    }

    bool isActive(const Object& item) const {
        if (item.parent == nullptr) return false;
        const std::string* active = activeNameOf(item.parent->fullName());
        return active != nullptr && equalsNoCase(*active, item.name);
    }

    // The host's focus, or the library's record of it while the host's rests on an item (or
    // nowhere); a field of a table frame's row template stands for the current row.
    std::string focusId() const {
        const Object* focus = form_.focus();
        if ((focus == nullptr || itemCodeOf(*focus)) && !items_.focusItem.empty())
            focus = form_.find(items_.focusItem);
        if (focus == nullptr) return {};
        for (const Object* holder = focus; holder != nullptr; holder = holder->parent) {
            if (!holder->is(classes::tableFrame)) continue;
            if (holder->tableFrame.currentRow < 0) return holder->fullName();
            return holder->fullName() + "/" + std::to_string(holder->tableFrame.currentRow);
        }
        const std::string id = focus->fullName();
        for (const AccessibleObject& accessible : tree_.objects)
            if (accessible.id == id) return id;
        return {};
    }

    FormInstance& form_;
    const FormItemState& items_;
    const TextMeasure* measure_;
    AccessibleTree tree_;
    int sameNames_ = 1;
};

}  // namespace

AccessibleTree accessibleTreeOf(FormInstance& form, const FormItemState& items, const TextMeasure* measure) {
    return TreeBuilder(form, items, measure).build();
}

std::string accessibleTreeJson(std::uint16_t window, const AccessibleTree& tree) {
    nlohmann::json objects = nlohmann::json::array();
    for (const AccessibleObject& accessible : tree.objects) {
        nlohmann::json entry{{"id", accessible.id},       {"role", accessible.role},
                             {"x", accessible.x},         {"y", accessible.y},
                             {"width", accessible.width}, {"height", accessible.height}};
        for (const auto& [key, text] : {std::pair{"name", &accessible.name}, std::pair{"value", &accessible.value},
                                        std::pair{"parent", &accessible.parent},
                                        std::pair{"labelledBy", &accessible.labelledBy}})
            if (!text->empty()) entry[key] = *text;
        for (const auto& [key, flag] : {std::pair{"selected", accessible.selected}, std::pair{"default", accessible.isDefault},
                                        std::pair{"multiline", accessible.multiline},
                                        std::pair{"pointerOnly", accessible.pointerOnly},
                                        std::pair{"vertical", accessible.vertical},
                                        std::pair{"spaceClicks", accessible.spaceClicks}})
            if (flag) entry[key] = true;
        if (accessible.currentEnd > accessible.currentBegin)
            entry["current"] = {accessible.currentBegin, accessible.currentEnd};
        if (accessible.role == "textbox") {
            entry["cursor"] = accessible.cursor;
            entry["marker"] = accessible.marker;
        }
        if (const auto& caret = accessible.caretPlace) {
            entry["caret"] = {{"x", caret->x},
                              {"y", caret->y},
                              {"height", caret->height},
                              {"right", caret->right},
                              {"font", {{"family", caret->fontFamily}, {"pixels", caret->fontPixels}, {"bold", caret->bold}}},
                              {"color", caret->color}};
        }
        objects.push_back(std::move(entry));
    }
    nlohmann::json whole{{"window", window}, {"focus", tree.focus}, {"objects", std::move(objects)}};
    // Texts of forms are bytes and may hold broken UTF-8: such bytes are replaced, never thrown on.
    return whole.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace host::desk

namespace host::desk {

std::string accessibleDescriptionOf(Runtime& runtime, FormInstance& form, bool withCaret) {
    FormItemState items;
    ModuleRegistry& modules = runtime.modules();
    // Only a library already open is asked: borrowing its instance then runs no open step.
    if (modules.useCount(itemLibrary) > 0) {
        ModuleInstance* library = modules.acquire(itemLibrary);
        if (const auto* report = dynamic_cast<const StateReport*>(library)) items = report->itemState(form.windowHandle());
        modules.release(itemLibrary);
    }
    return accessibleTreeJson(form.windowHandle(), accessibleTreeOf(form, items, withCaret ? &runtime.textMeasure() : nullptr));
}

}  // namespace host::desk
