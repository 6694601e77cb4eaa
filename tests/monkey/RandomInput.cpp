/*
 * Writes script lines by weighted chance. next picks the kind of line, and the function for that
 * kind draws the rest, going through someTarget when the line has to aim at something on the form.
 * Every draw goes through upTo and advances the one generator, so adding, dropping or reordering a
 * draw changes what a seed produces from there on. The standard leaves the distribution's
 * algorithm to the library, so a seed may also give other lines with another standard library.
 */
#include "tests/monkey/RandomInput.h"

#include <array>
#include <string_view>

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/Runtime.h"

namespace monkey {

namespace {

const std::array<std::string, 5> formTitles{"ovx_Base", "Demo #1", "Demo #2", "Demo #3", "Demo #4"};
// opening stays below this with three forms at most, so formLine can still add one.
constexpr std::size_t mostFormsOpen = 4;

// keyLine draws an index into this list, so its ten weights follow this order and change with it.
const std::array<std::string_view, 10> namedKeys{"Enter", "Space", "Tab", "BackTab", "Left",
                                                 "Right", "Up",    "Down", "Esc",   "F1"};
constexpr std::string_view typedCharacters = "abcxyz019 .-";
const std::array<int, 6> waits{10, 200, 500, 1000, 5000, 60000};

// An item bitmap: its name holds "ovx" and three digits (the forms name their items so).
bool looksLikeItem(const host::Object& object) {
    if (!object.is(host::ObjectClass::bitmap)) return false;
    // The digits must follow the first "ovx" directly. In "#ovx501_02" the prefix is at 1, and the
    // three characters from 4 on, "501", are all digits; a name that ends less than six characters
    // after the prefix starts is turned down before substr.
    const std::size_t prefix = object.name().find("ovx");
    if (prefix == std::string::npos || prefix + 6 > object.name().size()) return false;
    return object.name().substr(prefix + 3, 3).find_first_not_of("0123456789") == std::string::npos;
}

// A name a script can write as it stands.
bool writable(const std::string& name) {
    // A leading '@' would read as a point of the page and a ':' as the start of a part such as
    // ":label". An empty name is refused first, which is what makes front() valid here and later
    // in focusLine.
    return !name.empty() && name.front() != '@' && name.front() != '"' &&
           name.find_first_of(" :\"") == std::string::npos;
}

}  // namespace

// count must be at least 1, as the distribution needs a range that is not empty; callers rule out
// empty lists or raise the count to 1.
int RandomInput::upTo(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

bool RandomInput::chance(int percent) { return upTo(100) < percent; }

// Walks the weights, taking each off the pick until the pick falls inside one. With {52, 30, 3, 4,
// 4, 5} the total is 98; a pick of 60 passes 52, leaves 8, and 8 is below 30, so index 1 is
// returned. A weight of 0 is never chosen, which callers use to switch a case off, but at least
// one weight must be above 0.
std::size_t RandomInput::weighted(std::initializer_list<int> weights) {
    int total = 0;
    for (int weight : weights) total += weight;
    int pick = upTo(total);
    std::size_t index = 0;
    for (int weight : weights) {
        if (pick < weight) return index;
        pick -= weight;
        ++index;
    }
    return weights.size() - 1;
}

const std::string& RandomInput::someFormTitle() { return formTitles[upTo(static_cast<int>(formTitles.size()))]; }

std::vector<std::string> RandomInput::opening() {
    std::vector<std::string> lines;
    const int forms = 1 + upTo(3);
    for (int opened = 0; opened < forms; ++opened) lines.push_back("open " + someFormTitle());
    return lines;
}

std::string RandomInput::next(host::Runtime& runtime, host::FormInstance* current) {
    if (current == nullptr) return formLine(runtime, current);
    switch (weighted({52, 30, 3, 4, 4, 5})) {
        case 0: return pointerLine(*current);
        case 1: return keyLine();
        case 2: return typeLine();
        case 3: return focusLine(*current);
        case 4: return waitLine();
        default: return formLine(runtime, current);
    }
}

std::string RandomInput::formLine(host::Runtime& runtime, host::FormInstance* current) {
    const std::vector<host::FormInstance*> open = runtime.openForms();
    const bool mayOpen = open.size() < mostFormsOpen;
    if (open.empty() || (current == nullptr && mayOpen && chance(50))) return "open " + someFormTitle();
    // The weight of "use" is never 0, so there is always something to draw: with four forms open
    // and none current, it is the only choice. The list of open forms is not empty here, because
    // that case has returned above.
    switch (weighted({mayOpen ? 3 : 0, 4, current != nullptr ? 2 : 0})) {
        case 0: return "open " + someFormTitle();
        case 1: return "use " + open[upTo(static_cast<int>(open.size()))]->title();
        default: return "close";
    }
}

std::string RandomInput::someTarget(host::FormInstance& form) {
    std::vector<const host::Object*> items;
    std::vector<const host::Object*> others;
    for (const host::Object* object : form.objectsInContainmentOrder()) {
        if (!writable(object->name())) continue;
        (looksLikeItem(*object) ? items : others).push_back(object);
    }
    auto pick = [this](const std::vector<const host::Object*>& objects) {
        return objects[upTo(static_cast<int>(objects.size()))];
    };
    // The weights of an empty list become 0, so pick is never called on one. A bare point keeps
    // its 20 in all cases, so a form with no writable object still yields a target; with others
    // but no items, points come up half the time.
    switch (weighted({items.empty() ? 0 : 45, items.empty() ? 0 : 15, others.empty() ? 0 : 20, 20})) {
        case 0: return pick(items)->name();
        case 1: {
            const host::Object* item = pick(items);
            return item->children().empty() ? item->name() : item->name() + ":label";
        }
        case 2: return pick(others)->name();
        default: return somePoint(form);
    }
}

std::string RandomInput::somePoint(const host::FormInstance& form) {
    const host::Rect page = form.page().rect();
    // Coordinates run from 0 to one less than the page's size; a page without width or height
    // gives 0.
    return "@" + std::to_string(upTo(std::max(page.width, 1))) + "," + std::to_string(upTo(std::max(page.height, 1)));
}

std::string RandomInput::pointerLine(host::FormInstance& form) {
    // Presses and releases are drawn separately, so a button may stay down across keys, waits and
    // form changes, or be released over another object than the one pressed.
    switch (weighted({18, 8, 8, 34, 4, 4, 5, 15, 4})) {
        case 0: return "press " + someTarget(form);
        case 1: return "release";
        case 2: return "release " + someTarget(form);
        case 3: return "click " + someTarget(form);
        case 4: return "rpress " + someTarget(form);
        case 5: return "rrelease " + someTarget(form);
        case 6: return "rclick " + someTarget(form);
        case 7: return "hover " + someTarget(form);
        default: return "hover none";
    }
}

std::string RandomInput::keyLine() {
    if (chance(8)) return "key " + std::string(1, typedCharacters[upTo(static_cast<int>(typedCharacters.size()))]);
    // Enter and Space, the keys the items answer, come up most.
    const std::size_t key = weighted({20, 20, 14, 8, 7, 7, 7, 7, 6, 4});
    return "key " + std::string(namedKeys[key]);
}

std::string RandomInput::typeLine() {
    std::string text;
    const int length = 1 + upTo(5);
    for (int typed = 0; typed < length; ++typed) text += typedCharacters[upTo(static_cast<int>(typedCharacters.size()))];
    return "type " + text;
}

// The host moving its focus on its own, as a form's own moveTo does: also onto objects the
// pointer could not focus, such as an item's label.
std::string RandomInput::focusLine(host::FormInstance& form) {
    std::string target = someTarget(form);
    // Focus goes to a named object, not to a point, so a point is replaced by the page itself.
    // Only somePoint gives a target starting with '@', as writable refuses such names.
    if (target.front() == '@') target = form.page().name();
    return "focus " + target;
}

std::string RandomInput::waitLine() {
    // One weight for each entry of waits, in the same order: the longest wait comes up 5 times in
    // 100.
    const std::size_t wait = weighted({30, 25, 15, 15, 10, 5});
    return "wait " + std::to_string(waits[wait]);
}

}  // namespace monkey
