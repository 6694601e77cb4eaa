#pragma once
// One object of an open form's tree: a page, box, bitmap, text, field, table frame, record,
// line or button, or the form itself at the root. The tree owns its objects through
// shared_ptr; handles (UIObject) hold weak_ptr, so a handle knows when its object is gone.
//
// An object's class is an ObjectClass. The state only one class has lives in that class's own
// object (BoxObject, BitmapObject, LineObject, FieldObject, TableFrameObject, each in a file of
// its name), made by makeObject and reached through as<>(), which is nullptr for an object of
// another class. Their setters return early when nothing changes and otherwise call
// markChanged(), which flags the object and its form for the next frame. The tree's links are
// changed only by the tree's own functions.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/api/Constants.h"
#include "host/api/Geometry.h"
#include "host/api/Value.h"
#include "host/runtime/objects/ObjectClass.h"
#include "host/runtime/text/Font.h"

namespace host {

class FormInstance;
class KeptLayouts;
class TextMeasure;


// A run of characters of a text that share one colour; the runs of a text cover it exactly.
struct ColorRun {
    std::size_t length = 0;
    Color color = Black;
};

// One undoable step of a text's history: the bytes from begin that the step replaced
// (removed) and what stands there after it (inserted), with the colour runs and the places of
// the cursor and marker on either side. A step holds only what it changed, so the history of
// a long text costs what was edited, not the text again for every step.
struct TextChange {
    std::size_t begin = 0;
    std::string removed;
    std::string inserted;
    bool recorded = false;  // false until the step's first edit gives it its range
    std::vector<ColorRun> runsBefore;
    std::vector<ColorRun> runsAfter;  // taken when the step is undone
    std::int32_t cursorBefore = 0;
    std::int32_t markerBefore = 0;
    std::int32_t cursorAfter = 0;
    std::int32_t markerAfter = 0;
    // The bytes the step holds, as the history counts them against its bound.
    std::size_t weight() const {
        return sizeof(TextChange) + removed.capacity() + inserted.capacity() +
               (runsBefore.capacity() + runsAfter.capacity()) * sizeof(ColorRun);
    }
};

// The edits of a text since it was last given a value or lost the focus: the undoable steps,
// most recent last, and the steps undone, which redo takes again.
struct EditHistory {
    enum class Step { none, typing, deletingLeft, deletingRight, other };
    // Double-ended: a history at its bound lets its oldest step go at every new one.
    std::deque<TextChange> undo;
    std::deque<TextChange> redo;
    Step openStep = Step::none;  // the step that further edits of its kind join; none once the cursor moved
    bool typedBlank = false;     // the open typing step ended in a blank: a new word starts a new step
    std::size_t weight = 0;      // what the steps of undo and redo hold together (TextChange::weight)
};

// A timer set on the object: its method "timer" runs every interval milliseconds.
struct TimerSetting {
    std::int64_t interval = 0;
    bool repeat = true;
    std::int64_t due = 0;       // clock time at which it runs next
    std::uint64_t armedAt = 0;  // arming order: timers due at the same time run in this order
    // How many runs in a row left it on the period it ran with, due one period after the run.
    int runsKeepingPeriod = 0;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectClass objectClass() const { return objectClass_; }
    bool is(ObjectClass objectClass) const { return objectClass_ == objectClass; }
    // The class as a description names it, for messages and for the names of unnamed objects.
    std::string_view className() const { return classText(objectClass_); }
    // The object as one of its class (FieldObject, BitmapObject, ...), whose own state only
    // objects of that class have; nullptr for an object of another class. A compare of kinds,
    // so that it costs nothing on the paths of every event.
    template <class ClassObject>
    ClassObject* as() {
        return is(ClassObject::ownClass) ? static_cast<ClassObject*>(this) : nullptr;
    }
    template <class ClassObject>
    const ClassObject* as() const {
        return is(ClassObject::ownClass) ? static_cast<const ClassObject*>(this) : nullptr;
    }

    // The tree.
    Object* page();                      // the page this object is on (itself for the page); nullptr for the form
    std::string fullName() const;        // names from the page down, joined by dots
    void writeFullName(std::string& into) const;  // the same into a string kept for it
    bool isWithin(const Object& container) const;  // container itself, or inside it
    // The tree's links, changed only by the tree itself: addChild, takeChild, and the form
    // that holds the tree (FormInstance).
    FormInstance* form() const { return form_; }  // nullptr once the form is freed
    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }  // in child order
    Object& addChild(std::shared_ptr<Object> child);
    // Takes the child out of the tree; its own children go with it.
    std::shared_ptr<Object> takeChild(Object& child);
    // The position of the object's top left corner on the page, in twips.
    Point pagePosition() const;
    Rect pageRect() const;
    std::size_t indexInParent() const;  // position among the parent's children

    // Texts are valid UTF-8, edited in whole characters (UnicodeText.h); "\r" breaks a line.
    // Every place in a text (cursor, marker, colour runs) is a byte offset.
    // Replaces the text, repairing broken UTF-8; one run in the font colour, shown from its
    // start; the edit history starts anew.
    void assignText(std::string newText);
    const std::string& text() const { return text_; }
    // Replaces count bytes from begin with replacement, for an edit that keeps the rest of the
    // text and brings its places up to date itself: the replacement takes the colour it is
    // put into (the colour of its first character replaced, else of the character before it);
    // marks the object.
    void replaceText(std::size_t begin, std::size_t count, std::string_view replacement);
    // Trades the text and its cursor for ones it held before, unmarked and with its runs as
    // they are, for a reveal that waited to be laid out as the text then stood; the caller
    // trades back.
    void swapTextForReveal(std::string& stood, std::int32_t& stoodCursor, bool& stoodAtLineEnd) {
        text_.swap(stood);
        std::swap(places_.cursor, stoodCursor);
        std::swap(places_.cursorAtLineEnd, stoodAtLineEnd);
    }
    const Font& font() const { return font_; }
    TextAlignment alignment() const { return alignment_; }
    // Each marks the object for repaint when it changes how its text is drawn.
    void setFont(const Font& font);
    void setAlignment(TextAlignment alignment);
    // The colour runs cover the text exactly, neighbours of one colour merged; only the text's
    // own functions change them.
    const std::vector<ColorRun>& colorRuns() const { return colorRuns_; }
    Color colorAt(std::size_t index) const;
    void colorRange(std::size_t begin, std::size_t end, Color color);
    // The font colour, and every character in it.
    void colorWholeText(Color color);
    // Puts back the runs the text had when it last held what it holds now (undo, redo); runs
    // that do not cover it are mended.
    void restoreColorRuns(const std::vector<ColorRun>& runs);
    // The selection [begin, end) between cursor and marker; empty when they coincide.
    std::size_t selectionBegin() const;
    std::size_t selectionEnd() const;
    bool hasSelection() const { return places_.cursor != places_.marker; }

    void markChanged();
    // Only the rows from top to bottom (form pixels from the object's top edge, bottom not
    // included) show something new: a text that knows which of its lines an edit changed
    // says so, and the picture is drawn again there alone. A mark of the whole object wins.
    void markRowsChanged(std::int32_t top, std::int32_t bottom);
    // The mark, set by markChanged (a new object is marked: it was never drawn); the painter
    // clears it once it has drawn the object.
    bool isChanged() const { return changed_; }
    // While changed: the rows that changed (markRowsChanged), or none when the whole object did.
    const std::optional<std::pair<std::int32_t, std::int32_t>>& changedRows() const { return changedRows_; }
    void clearChanged() {
        changed_ = false;
        changedRows_.reset();
    }

    // Identity: the name is given when the object is made; the loader gives the rest as it
    // reads the object's description.
    const std::string& name() const { return name_; }
    // An object its description left unnamed takes the name the loader makes for it; a named
    // one keeps its own.
    void nameUnnamed(std::string name) {
        if (name_.empty()) name_ = std::move(name);
    }
    // Its place in the description's "objects", counted from 0; -1 for the form and the page.
    int descriptionIndex() const { return descriptionIndex_; }
    void setDescriptionIndex(int index) { descriptionIndex_ = index; }
    // What the object is called for a person who cannot see it (a picture-only push button's
    // "Ok"); empty when the description gives none. Not drawn, so it marks nothing.
    const std::string& accessibleName() const { return accessibleName_; }
    void setAccessibleName(std::string accessibleName) { accessibleName_ = std::move(accessibleName); }

    // Geometry and focus.
    const Rect& rect() const { return rect_; }  // twips, relative to the parent
    // Marks the object when it moves or takes another size; the painter also draws again
    // where it stood.
    void setRect(const Rect& rect);
    bool tabStop() const { return tabStop_; }  // the host's focus can rest on it
    void setTabStop(bool tabStop) { tabStop_ = tabStop; }  // not drawn: marks nothing

    // Texts (also a field's shown text and a button's caption): where the cursor and the
    // selection stand. The setters keep each offset at a character start inside the text as it
    // is then, so set the text first; they mark nothing, the edit that moves them marks the
    // object once for its whole step.
    struct TextPlaces {
        std::int32_t cursor = 0;  // offset of the cursor
        std::int32_t marker = 0;  // the other end of the selection; equal to the cursor when none
        // Where a wrapped line meets the next, the cursor stands at the end of the upper line.
        bool cursorAtLineEnd = false;
        // The x (form pixels) that Up, Down, PageUp and PageDown keep while they follow each other.
        std::optional<double> cursorGoalX;
        // The cursor moved or the text changed since the field last scrolled it into view.
        bool cursorToReveal = false;
    };
    const TextPlaces& textPlaces() const { return places_; }
    std::int32_t cursorPosition() const { return places_.cursor; }
    std::int32_t markerPosition() const { return places_.marker; }
    bool cursorAtLineEnd() const { return places_.cursorAtLineEnd; }
    const std::optional<double>& cursorGoalX() const { return places_.cursorGoalX; }
    bool cursorToReveal() const { return places_.cursorToReveal; }
    void setCursorPosition(std::int64_t position) { places_.cursor = characterStartWithin(position); }
    void setMarkerPosition(std::int64_t position) { places_.marker = characterStartWithin(position); }
    // Cursor and marker together: the selection is gone.
    void placeCursorAndMarker(std::int64_t position) {
        places_.cursor = places_.marker = characterStartWithin(position);
    }
    void setCursorAtLineEnd(bool atLineEnd) { places_.cursorAtLineEnd = atLineEnd; }
    void setCursorGoalX(std::optional<double> goalX) { places_.cursorGoalX = goalX; }
    void setCursorToReveal(bool toReveal) { places_.cursorToReveal = toReveal; }

    // Where the cursor stood at the end of each step whose scroll to it nobody has read yet,
    // oldest first, where a host lets reveals wait (FieldScrolling.h).
    struct WaitingReveals {
        struct Reveal {
            std::string text;
            std::int32_t cursorPosition = 0;
            bool cursorAtLineEnd = false;
        };
        std::vector<Reveal> reveals;
        std::size_t textBytes = 0;
        std::shared_ptr<const TextMeasure> measure;  // the measure every one of them is laid out by
    };
    // State that other parts keep on the object for it; a text given anew drops the first
    // three. The reveals waiting, for the field's scrolling (FieldScrolling.h).
    WaitingReveals& waitingReveals() { return waitingReveals_; }
    const WaitingReveals& waitingReveals() const { return waitingReveals_; }
    // The undoable steps, for the text editing (FieldEditing.h).
    EditHistory& editHistory() { return editHistory_; }
    const EditHistory& editHistory() const { return editHistory_; }
    // The layouts of its text, for the text's view (TextView.h): made when first asked for and
    // brought up to date by its edits.
    std::shared_ptr<KeptLayouts>& keptLayouts() const { return keptLayouts_; }
    // The timer set on it, for the form's timers (Timers.h); none when none is set.
    std::optional<TimerSetting>& timer() { return timer_; }
    const std::optional<TimerSetting>& timer() const { return timer_; }

protected:
    // Made by makeObject alone, so that an object's class always matches what it is.
    Object(ObjectClass objectClass, std::string name) : objectClass_(objectClass), name_(std::move(name)) {}

private:
    friend class FormInstance;  // sets and clears form_ for the whole tree
    void setForm(FormInstance* form);

    ObjectClass objectClass_;
    std::string name_;
    int descriptionIndex_ = -1;
    std::string accessibleName_;
    Rect rect_;
    bool tabStop_ = false;
    Color colorForInsertion(std::size_t begin, std::size_t end) const;
    // The character start at or before position, kept inside the text.
    std::int32_t characterStartWithin(std::int64_t position) const;

    std::string text_;
    std::vector<ColorRun> colorRuns_;
    TextPlaces places_;
    WaitingReveals waitingReveals_;
    EditHistory editHistory_;
    mutable std::shared_ptr<KeptLayouts> keptLayouts_;
    std::optional<TimerSetting> timer_;
    Font font_;
    TextAlignment alignment_ = TextAlignment::left;
    bool changed_ = true;
    std::optional<std::pair<std::int32_t, std::int32_t>> changedRows_;
    FormInstance* form_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
};

// A new object of the class, not yet in a tree.
std::shared_ptr<Object> makeObject(ObjectClass objectClass, std::string name);
// The same, typed as its class: makeObjectOf<FieldObject>("#notes").
template <class ClassObject>
std::shared_ptr<ClassObject> makeObjectOf(std::string name) {
    return std::static_pointer_cast<ClassObject>(makeObject(ClassObject::ownClass, std::move(name)));
}

// The nearest container (or the object itself) of the given class; nullptr when none.
Object* enclosing(Object& object, ObjectClass objectClass);

}  // namespace host
