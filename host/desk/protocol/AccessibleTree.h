#pragma once
// What a person who cannot see a form's picture needs of it: every object one can see or use,
// with its role, name, state, value and place, in the roles the ARIA practices give. The
// page keeps an element for each over the form's canvas, so that a screen reader reads the
// form and a person on the keyboard reaches every control.
//
//   tablist   a group of latching items, named by its label or its place on the form, vertical
//             for a column; tab: one of them, selected while it is on (a tab with neither a
//             label nor a name shows nothing to read and is left out)
//   tabpanel  a linked sub-group, as the content of the main tab that is on (labelledBy)
//   button    a push item or a host button, the default one marked; pointerOnly when only a
//             click reaches it (no tab stop of the form's own); spaceClicks for a host button
//   textbox   a field with its label and its text exactly, multiline for a memo, with its
//             cursor and marker; the focused one, on request, with the place of its cursor
//   listbox   a table frame; option: one of its rows, selected for the current one
//   text      a text the form shows on its own (the calendar), with the part it marks (today)
//             as current; a text that only repeats a button's name beside it is left out
//   img       a picture that does nothing but has a name; a clock face reads its hands' time
//
// Built from the host's objects and the item library's state report; nothing here changes
// either.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/api/StateReport.h"

namespace host {
class FormInstance;
class Object;
class Runtime;
class TextMeasure;
}

namespace host::desk {

// Every member has its initializer, so that an entry written with some of them named leaves
// the rest as they start.
struct AccessibleObject {
    std::string id{};      // the object's full name; a row adds "/" and its index
    std::string role{};
    std::string name{};
    std::string value{};   // a textbox's text, a text's lines
    std::string parent{};  // the accessible object it sits in; empty for the form itself
    std::string labelledBy{};  // a tabpanel's main tab
    // Page pixels at scale 1 on the form's picture.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool selected = false;
    bool isDefault = false;
    bool multiline = false;
    bool pointerOnly = false;
    bool vertical = false;  // a tablist whose tabs stand in a column
    // The part of a text's value the form marks (today in a calendar), in UTF-16 units as the
    // page counts them; none when currentEnd is 0.
    std::int32_t currentBegin = 0;
    std::int32_t currentEnd = 0;
    // A host button: the host's keys move past it but push nothing, so the page's Space on it
    // clicks it, as a person expects of a button.
    bool spaceClicks = false;
    // A textbox's cursor and marker, in UTF-16 code units of its value as the page counts them.
    std::int32_t cursor = 0;
    std::int32_t marker = 0;
    // The textbox with the focus, when asked for (an input method composes there): where its
    // cursor shows (page pixels at scale 1: the top of its line, its height, and the right
    // edge of the text's box, so that the page puts its input element's cursor there) and the
    // text's font (the page draws the text being composed in it).
    struct CaretPlace {
        double x = 0;
        double y = 0;
        double height = 0;
        double right = 0;
        std::string fontFamily{};
        double fontPixels = 0;
        bool bold = false;
        std::uint32_t color = 0;  // 0xRRGGBB

        bool operator==(const CaretPlace&) const = default;
    };
    std::optional<CaretPlace> caretPlace{};

    bool operator==(const AccessibleObject&) const = default;
};

// Whether an entry's role is the one named: the few bytes of the name compared in place, as the
// roles of entries are compared all through describing every frame.
template <std::size_t size>
bool isRole(const std::string& role, const char (&name)[size]) {
    return role.size() == size - 1 && std::memcmp(role.data(), name, size - 1) == 0;
}

struct AccessibleTree {
    std::vector<AccessibleObject> objects;  // a container before what it holds
    std::string focus;  // the id of the object with the focus; empty when none of them has it

    bool operator==(const AccessibleTree&) const = default;
};

// What describing a form works with, kept by a caller that describes again and again: besides
// its scratch room, the object each entry of the last tree was made from.
struct DescribingRoom {
    std::string fullName;
    std::string words;  // a text's words as one line, being compared
    std::vector<std::size_t> columns;
    std::vector<const host::Object*> sources;  // by entry; nullptr for a table frame's row
    std::vector<char> marked;  // by entry: written again by the last describeChanges
    std::size_t objectCount = 0;  // the form's objects when the tree was made whole
};
// The accessible objects of the form, written over a tree kept from before, whose room its texts
// take again. items: the library's state for the form (empty when the form uses no items);
// measure: how texts are laid out, for the place of the focused field's cursor (none without it).
void describeInto(FormInstance& form, const FormItemState& items, const TextMeasure* measure, AccessibleTree& tree,
                  DescribingRoom& room);
// Brings tree, made by describeInto with room, up to date after the objects changed and the
// item state that was before became items: only the entries those changes reach are written
// again, and the textboxes whose cursor place comes or goes (measure given or not, the focus
// moved). False, leaving tree to be made whole, when a change may add or take away entries (an
// object that has none, a text that may show or vanish, a tab whose label comes or goes, a
// button renamed that a text beside it may repeat, rows, groups linked anew).
bool describeChanges(FormInstance& form, const FormItemState& before, const FormItemState& items,
                     const TextMeasure* measure, const std::vector<const host::Object*>& changed, AccessibleTree& tree,
                     DescribingRoom& room);

// The item library's state for the form, into a state kept from before; empty when the library
// is not open.
void itemStateOf(Runtime& runtime, FormInstance& form, FormItemState& items);


}  // namespace host::desk
