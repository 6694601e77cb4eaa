#include "host/runtime/objects/Object.h"

#include <algorithm>

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/text/UnicodeText.h"

namespace host {

Object* Object::page() {
    Object* object = this;
    while (object != nullptr && !object->is(classes::page)) object = object->parent;
    return object;
}

namespace {

// The object whose name starts a full name: the page, or the topmost container.
bool startsFullName(const Object& object) {
    return object.is(classes::form) || object.is(classes::page) || object.parent == nullptr ||
           object.parent->is(classes::form);
}

}  // namespace

std::string Object::fullName() const {
    std::string joined;
    writeFullName(joined);
    return joined;
}

void Object::writeFullName(std::string& joined) const {
    // Measured first and then filled in from the end, so that the text is made in one piece.
    std::size_t length = name.size();
    for (const Object* object = this; !startsFullName(*object); object = object->parent)
        length += 1 + object->parent->name.size();
    joined.assign(length, '.');
    std::size_t end = length;
    for (const Object* object = this;; object = object->parent) {
        end -= object->name.size();
        std::copy(object->name.begin(), object->name.end(), joined.begin() + static_cast<std::ptrdiff_t>(end));
        if (startsFullName(*object)) break;
        --end;  // the dot before the name
    }
}

bool Object::isWithin(const Object& container) const {
    for (const Object* object = this; object != nullptr; object = object->parent)
        if (object == &container) return true;
    return false;
}

Object& Object::addChild(std::shared_ptr<Object> child) {
    child->parent = this;
    child->form = form;
    children.push_back(std::move(child));
    return *children.back();
}

Point Object::pagePosition() const {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The page's own rect is its size; positions start inside it.
    for (const Object* object = this; object != nullptr && !object->is(classes::page) && !object->is(classes::form);
         object = object->parent) {
        x += object->rect.x;
        y += object->rect.y;
    }
    return {x, y};
}

Rect Object::pageRect() const {
    Point position = pagePosition();
    return {position.x(), position.y(), rect.width, rect.height};
}

std::size_t Object::indexInParent() const {
    if (parent == nullptr) return 0;
    const auto& siblings = parent->children;
    for (std::size_t index = 0; index < siblings.size(); ++index)
        if (siblings[index].get() == this) return index;
    return 0;
}

void Object::assignText(std::string newText) {
    // A text given anew ends what an input method was composing in it.
    if (form != nullptr && form->focus() == this) form->dropPreEdit();
    text = isValidUtf8(newText) ? std::move(newText) : validUtf8(newText);
    colorRuns.assign(1, ColorRun{text.size(), font.color});
    const auto kept = static_cast<std::size_t>(std::clamp(cursorPosition, 0, static_cast<std::int32_t>(text.size())));
    cursorPosition = static_cast<std::int32_t>(characterStartAtOrBefore(text, kept));
    markerPosition = cursorPosition;
    cursorAtLineEnd = false;
    cursorGoalX.reset();
    // A new text shows from its start, and scrolls from there to the cursor when it has the focus.
    field.firstLine = 0;
    field.firstCharacter = 0;
    cursorToReveal = true;
    waitingReveals = {};  // their scroll is gone with the text
    editHistory = {};
    markChanged();
}

Color Object::colorAt(std::size_t index) const {
    std::size_t start = 0;
    for (const ColorRun& run : colorRuns) {
        if (index < start + run.length) return run.color;
        start += run.length;
    }
    return font.color;
}

void Object::colorRange(std::size_t begin, std::size_t end, Color color) {
    end = std::min(end, text.size());
    if (begin >= end) return;
    // Rebuild the runs character by character around the range; texts are short.
    std::vector<ColorRun> runs;
    auto append = [&runs](Color runColor) {
        if (!runs.empty() && runs.back().color == runColor)
            ++runs.back().length;
        else
            runs.push_back({1, runColor});
    };
    for (std::size_t index = 0; index < text.size(); ++index)
        append(index >= begin && index < end ? color : colorAt(index));
    colorRuns = std::move(runs);
    markChanged();
}

std::size_t Object::selectionBegin() const {
    return static_cast<std::size_t>(std::max(0, std::min(cursorPosition, markerPosition)));
}

std::size_t Object::selectionEnd() const {
    return std::min(static_cast<std::size_t>(std::max(0, std::max(cursorPosition, markerPosition))), text.size());
}

void Object::markChanged() {
    changedRows.reset();
    if (form == nullptr) {
        changed = true;
        return;
    }
    // Listed once until the mark is cleared: a painter then finds what changed without a walk.
    if (!changed) form->noteChanged(*this);
    changed = true;
    form->changed = true;
}

void Object::markRowsChanged(std::int32_t top, std::int32_t bottom) {
    if (bottom <= top) return;
    if (changed && !changedRows) {
        if (form != nullptr) form->changed = true;
        return;  // already changed as a whole
    }
    const auto rows = changedRows ? std::pair{std::min(top, changedRows->first), std::max(bottom, changedRows->second)}
                                  : std::pair{top, bottom};
    markChanged();
    changedRows = rows;
}

Object* enclosing(Object& object, std::string_view className) {
    for (Object* candidate = &object; candidate != nullptr; candidate = candidate->parent)
        if (candidate->is(className)) return candidate;
    return nullptr;
}

}  // namespace host
