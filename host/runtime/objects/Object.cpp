#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/Object.h"

#include <algorithm>

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/text/UnicodeText.h"

namespace host {

Object* Object::page() {
    Object* object = this;
    while (object != nullptr && !object->is(ObjectClass::page)) object = object->parent();
    return object;
}

namespace {

// Colour runs: the runs cover the text exactly; neighbouring runs of one colour are merged so
// that the runs stay few and comparable.
void mergeRuns(std::vector<ColorRun>& runs) {
    std::vector<ColorRun> merged;
    for (const ColorRun& run : runs) {
        if (run.length == 0) continue;
        if (!merged.empty() && merged.back().color == run.color)
            merged.back().length += run.length;
        else
            merged.push_back(run);
    }
    runs = std::move(merged);
}

// Mends runs that do not cover a text of the given size: the rest in the font colour, or the
// last runs cut back.
void coverText(std::vector<ColorRun>& runs, std::size_t size, Color fontColor) {
    std::size_t covered = 0;
    for (const ColorRun& run : runs) covered += run.length;
    if (covered < size) runs.push_back({size - covered, fontColor});
    while (covered > size && !runs.empty()) {
        ColorRun& last = runs.back();
        const std::size_t excess = std::min(last.length, covered - size);
        last.length -= excess;
        covered -= excess;
        if (last.length == 0) runs.pop_back();
    }
}

void eraseRuns(std::vector<ColorRun>& runs, std::size_t begin, std::size_t end) {
    std::size_t start = 0;
    for (ColorRun& run : runs) {
        const std::size_t runEnd = start + run.length;
        const std::size_t overlap = std::min(runEnd, end) > std::max(start, begin) ? std::min(runEnd, end) - std::max(start, begin) : 0;
        start = runEnd;
        run.length -= overlap;
    }
    mergeRuns(runs);
}

void insertRun(std::vector<ColorRun>& runs, std::size_t at, std::size_t length, Color color) {
    std::size_t start = 0;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const std::size_t runEnd = start + runs[index].length;
        if (at <= runEnd) {
            const ColorRun before{at - start, runs[index].color};
            const ColorRun after{runEnd - at, runs[index].color};
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(index));
            runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(index), {before, {length, color}, after});
            mergeRuns(runs);
            return;
        }
        start = runEnd;
    }
    runs.push_back({length, color});
    mergeRuns(runs);
}

// The object whose name starts a full name: the page, or the topmost container.
bool startsFullName(const Object& object) {
    return object.is(ObjectClass::form) || object.is(ObjectClass::page) || object.parent() == nullptr ||
           object.parent()->is(ObjectClass::form);
}

}  // namespace

std::string Object::fullName() const {
    std::string joined;
    writeFullName(joined);
    return joined;
}

void Object::writeFullName(std::string& joined) const {
    // Measured first and then filled in from the end, so that the text is made in one piece.
    std::size_t length = name_.size();
    for (const Object* object = this; !startsFullName(*object); object = object->parent())
        length += 1 + object->parent()->name().size();
    joined.assign(length, '.');
    std::size_t end = length;
    for (const Object* object = this;; object = object->parent()) {
        end -= object->name().size();
        std::copy(object->name().begin(), object->name().end(), joined.begin() + static_cast<std::ptrdiff_t>(end));
        if (startsFullName(*object)) break;
        --end;  // the dot before the name
    }
}

bool Object::isWithin(const Object& container) const {
    for (const Object* object = this; object != nullptr; object = object->parent())
        if (object == &container) return true;
    return false;
}

Object& Object::addChild(std::shared_ptr<Object> child) {
    child->parent_ = this;
    child->setForm(form_);
    children_.push_back(std::move(child));
    return *children_.back();
}

std::shared_ptr<Object> Object::takeChild(Object& child) {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [&](const std::shared_ptr<Object>& held) { return held.get() == &child; });
    if (found == children_.end()) return nullptr;
    std::shared_ptr<Object> taken = std::move(*found);
    children_.erase(found);
    taken->parent_ = nullptr;
    taken->setForm(nullptr);
    return taken;
}

void Object::setForm(FormInstance* form) {
    form_ = form;
    for (const auto& child : children_) child->setForm(form);
}

Point Object::pagePosition() const {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The page's own rect is its size; positions start inside it.
    for (const Object* object = this; object != nullptr && !object->is(ObjectClass::page) && !object->is(ObjectClass::form);
         object = object->parent()) {
        x += object->rect().x;
        y += object->rect().y;
    }
    return {x, y};
}

Rect Object::pageRect() const {
    Point position = pagePosition();
    return {position.x(), position.y(), rect_.width, rect_.height};
}

std::size_t Object::indexInParent() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t index = 0; index < siblings.size(); ++index)
        if (siblings[index].get() == this) return index;
    return 0;
}

std::int32_t Object::characterStartWithin(std::int64_t position) const {
    const auto within =
        static_cast<std::size_t>(std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(text_.size())));
    return static_cast<std::int32_t>(characterStartAtOrBefore(text_, within));
}

void Object::assignText(std::string newText) {
    // A text given anew ends what an input method was composing in it.
    if (form_ != nullptr && form_->focus() == this) form_->dropPreEdit();
    text_ = isValidUtf8(newText) ? std::move(newText) : validUtf8(newText);
    colorRuns_.assign(1, ColorRun{text_.size(), font_.color});
    placeCursorAndMarker(places_.cursor);
    places_.cursorAtLineEnd = false;
    places_.cursorGoalX.reset();
    // A new text shows from its start, and scrolls from there to the cursor when it has the focus.
    if (FieldObject* field = as<FieldObject>()) {
        field->setFirstLine(0);
        field->setFirstCharacter(0);
        field->takeShownTextAsValue();
    }
    places_.cursorToReveal = true;
    waitingReveals_ = {};  // their scroll is gone with the text
    editHistory_ = {};
    markChanged();
}

void Object::replaceText(std::size_t begin, std::size_t count, std::string_view replacement) {
    const Color color = colorForInsertion(begin, begin + count);
    text_.replace(begin, count, replacement);
    eraseRuns(colorRuns_, begin, begin + count);
    if (!replacement.empty()) insertRun(colorRuns_, begin, replacement.size(), color);
    markChanged();
}

// Typed characters continue the colour they are typed into; a replaced range passes its first
// character's colour on.
Color Object::colorForInsertion(std::size_t begin, std::size_t end) const {
    if (text_.empty()) return font_.color;
    if (begin < end || begin == 0) return colorAt(begin);
    return colorAt(begin - 1);
}

void Object::restoreColorRuns(const std::vector<ColorRun>& runs) {
    colorRuns_ = runs;
    coverText(colorRuns_, text_.size(), font_.color);
    markChanged();
}

void Object::colorWholeText(Color color) {
    Font font = font_;
    font.color = color;
    setFont(font);
    colorRuns_.assign(1, ColorRun{text_.size(), color});
    markChanged();
}

void Object::setRect(const Rect& rect) {
    if (rect_ == rect) return;
    rect_ = rect;
    markChanged();
}

void Object::setFont(const Font& font) {
    if (font_ == font) return;
    font_ = font;
    markChanged();
}

void Object::setAlignment(TextAlignment alignment) {
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    markChanged();
}

Color Object::colorAt(std::size_t index) const {
    std::size_t start = 0;
    for (const ColorRun& run : colorRuns_) {
        if (index < start + run.length) return run.color;
        start += run.length;
    }
    return font_.color;
}

void Object::colorRange(std::size_t begin, std::size_t end, Color color) {
    end = std::min(end, text_.size());
    if (begin >= end) return;
    // Rebuild the runs character by character around the range; texts are short.
    std::vector<ColorRun> runs;
    auto append = [&runs](Color runColor) {
        if (!runs.empty() && runs.back().color == runColor)
            ++runs.back().length;
        else
            runs.push_back({1, runColor});
    };
    for (std::size_t index = 0; index < text_.size(); ++index)
        append(index >= begin && index < end ? color : colorAt(index));
    colorRuns_ = std::move(runs);
    markChanged();
}

std::size_t Object::selectionBegin() const {
    return static_cast<std::size_t>(std::max(0, std::min(places_.cursor, places_.marker)));
}

std::size_t Object::selectionEnd() const {
    return std::min(static_cast<std::size_t>(std::max(0, std::max(places_.cursor, places_.marker))), text_.size());
}

void Object::markChanged() {
    changedRows_.reset();
    if (form_ == nullptr) {
        changed_ = true;
        return;
    }
    // Listed once until the mark is cleared: a painter then finds what changed without a walk.
    if (!changed_) form_->noteChanged(*this);
    changed_ = true;
    form_->changed = true;
}

void Object::markRowsChanged(std::int32_t top, std::int32_t bottom) {
    if (bottom <= top) return;
    if (changed_ && !changedRows_) {
        if (form_ != nullptr) form_->changed = true;
        return;  // already changed as a whole
    }
    const auto rows = changedRows_ ? std::pair{std::min(top, changedRows_->first), std::max(bottom, changedRows_->second)}
                                  : std::pair{top, bottom};
    markChanged();
    changedRows_ = rows;
}

Object* enclosing(Object& object, ObjectClass objectClass) {
    for (Object* candidate = &object; candidate != nullptr; candidate = candidate->parent())
        if (candidate->is(objectClass)) return candidate;
    return nullptr;
}

}  // namespace host
